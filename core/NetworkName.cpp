/*
 * Sends the object's name in full, whatever the flag says, and restores it on the receiving side.
 */
#include "core/NetworkName.h"

#include <string_view>

#include "platform/net/NetworkReader.h"
#include "platform/net/NetworkWriter.h"

namespace kv {

bool NetworkName::OnSerialize(engine::NetworkWriter& writer, bool) {
  writer.WriteString(std::string_view(name()));
  return true;
}

void NetworkName::OnDeserialize(engine::NetworkReader& reader, bool) {
  // An absent string becomes an empty name.
  name(reader.ReadString().value_or(std::string()));
}

}  // namespace kv
