#pragma once

#include <optional>
#include <string>

#include "core/network/NetworkBehaviourNonAlloc.h"

namespace kv {

// Carries the object's name to the clients: its whole state is the name, as one
// string, in the initial state and in every update. A client applies it as the
// object's name.
class NetworkName : public NetworkBehaviourNonAlloc {
 public:
  bool OnSerialize(engine::NetworkWriter& writer, bool initialState) override;

 protected:
  void OnDeserializePending(engine::NetworkReader& reader, bool initialState) override;
  void OnCommitPending() override;
  void OnDropPending() override { pendingName_.reset(); }

 private:
  std::optional<std::string> pendingName_;
};

}  // namespace kv
