#include "net/NetworkReader.h"

#include <string>
#include <string_view>

#include "net/NetworkIdentity.h"
#include "net/SpawnedObjects.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Repaired(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t at = 0;
  while (at < text.size()) AppendUtf8(out, utf8::DecodeNext(text, at));
  return out;
}

}  // namespace

void NetworkReader::RefuseRead(std::size_t count) const {
  throw EndOfDataError("reading " + std::to_string(count) + " bytes at position " + std::to_string(position_) +
                       " runs past the end of " + std::to_string(bytes_.size()) + " bytes");
}

NullableString NetworkReader::ReadString() {
  const std::uint16_t size = ReadUInt16();
  if (size == 0) return std::nullopt;
  const std::size_t length = size - 1u;
  if (length > kMaxStringBytes)
    throw EndOfDataError("a string of " + std::to_string(length) + " bytes is too long: the limit is 32768");
  const std::uint8_t* at = Take(length);
  std::string_view text(reinterpret_cast<const char*>(at), length);
  if (utf8::IsValid(text)) return std::string(text);
  // Every broken byte grows to three: what could not be written again is refused.
  std::string repaired = Repaired(text);
  if (repaired.size() > kMaxStringBytes)
    throw EndOfDataError("a string of " + std::to_string(length) + " bytes is " + std::to_string(repaired.size()) +
                         " bytes once its broken UTF-8 is repaired: the limit is 32768");
  return repaired;
}

std::optional<std::span<const std::uint8_t>> NetworkReader::ReadBytesAndSize() {
  const std::uint32_t size = ReadUInt32();
  if (size == 0) return std::nullopt;
  return ReadBytes(size - 1u);
}

std::uint64_t NetworkReader::ReadVarUInt() {
  std::uint64_t value = 0;
  for (int shift = 0; shift < 64; shift += 7) {
    const std::uint8_t byte = ReadByte();
    const std::uint64_t bits = byte & 0x7Fu;
    if (shift == 63 && bits > 1) break;
    value |= bits << shift;
    if ((byte & 0x80) == 0) return value;
  }
  throw EndOfDataError("a variable-length number runs beyond 64 bits");
}

NetworkIdentity* NetworkReader::ReadNetworkIdentity() {
  const std::uint32_t netId = ReadUInt32();
  if (netId == 0 || !spawned_) return nullptr;
  return spawned_->Find(netId);
}

SceneObject* NetworkReader::ReadSceneObject() {
  NetworkIdentity* identity = ReadNetworkIdentity();
  return identity ? &identity->sceneObject() : nullptr;
}

}  // namespace engine
