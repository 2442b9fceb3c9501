#include "core/network/NetworkName.h"

#include <string_view>

#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"

namespace kv {

bool NetworkName::OnSerialize(engine::NetworkWriter& writer, bool) {
  writer.WriteString(std::string_view(name()));
  return true;
}

void NetworkName::OnDeserialize(engine::NetworkReader& reader, bool) {
  name(reader.ReadString().value_or(std::string()));
}

}  // namespace kv
