/*
 * Sends the object's name and takes in a received one in two steps: reading only parks it, and the
 * commit renames the object.
 */
#include "core/network/NetworkName.h"

#include <string_view>
#include <utility>

#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"

namespace kv {

bool NetworkName::OnSerialize(engine::NetworkWriter& writer, bool) {
  writer.WriteString(std::string_view(name()));
  return true;
}

void NetworkName::OnDeserializePending(engine::NetworkReader& reader, bool) {
  pendingName_ = reader.ReadString().value_or(std::string());
}

void NetworkName::OnCommitPending() {
  // The exchange empties pendingName_, so another commit without a new read changes nothing.
  if (pendingName_) name(*std::exchange(pendingName_, std::nullopt));
}

}  // namespace kv
