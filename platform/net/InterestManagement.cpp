/*
 * The default rule: a rebuild filters the ready connections through the virtual check, so a
 * derived rule that overrides only the check changes both answers.
 */
#include "net/InterestManagement.h"

namespace engine {

bool InterestManagement::OnCheckObserver(const NetworkIdentity&, const NetworkConnection&) const { return true; }

void InterestManagement::OnRebuildObservers(const NetworkIdentity& identity, std::span<NetworkConnection* const> ready,
                                            std::vector<NetworkConnection*>& observers) const {
  for (NetworkConnection* connection : ready)
    if (OnCheckObserver(identity, *connection)) observers.push_back(connection);
}

}  // namespace engine
