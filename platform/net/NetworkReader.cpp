/*
 * Holds the reader's less frequent paths: refusals, text checks and repair, byte blocks,
 * variable-length numbers and object lookups. Bytes are taken through Take, which checks the
 * bounds before it moves the position, and a refusal is thrown as EndOfDataError.
 */
#include "net/NetworkReader.h"

#include <string>
#include <string_view>
#include <utility>

#include "net/NetworkIdentity.h"
#include "net/SpawnedObjects.h"
#include "engine/text/Utf8.h"

namespace engine {
namespace {

// DecodeNext moves `at` past what it decoded, which ends the loop.
std::string Repaired(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 8);
  std::size_t at = 0;
  while (at < text.size()) utf8::Append(out, utf8::DecodeNext(text, at));
  return out;
}

}  // namespace

void NetworkReader::RefuseRead(std::size_t count) const {
  throw EndOfDataError("reading " + std::to_string(count) + " bytes at position " + std::to_string(position_) +
                       " runs past the end of " + std::to_string(bytes_.size()) + " bytes");
}

void NetworkReader::TakeText(std::size_t length) {
  // Checked before Take, so an over-long string is refused even when its bytes are all there.
  if (length > kMaxStringBytes)
    throw EndOfDataError("a string of " + std::to_string(length) + " bytes is too long: the limit is 32768");
  Take(length);
}

void NetworkReader::CopyText(const std::uint8_t* at, std::size_t length, std::string& text) {
  const std::string_view bytes(reinterpret_cast<const char*>(at), length);
  if (utf8::IsValid(bytes)) {
    text.assign(bytes);
    return;
  }
  // Every broken byte grows to three: what could not be written again is refused.
  std::string repaired = Repaired(bytes);
  if (repaired.size() > kMaxStringBytes)
    throw EndOfDataError("a string of " + std::to_string(length) + " bytes is " + std::to_string(repaired.size()) +
                         " bytes once its broken UTF-8 is repaired: the limit is 32768");
  // Assigned only after the size check, so a refused string leaves the caller's text as it was.
  text = std::move(repaired);
}

std::optional<std::span<const std::uint8_t>> NetworkReader::ReadBytesAndSize() {
  const std::uint32_t size = ReadUInt32();
  // The size is stored plus one: 0 is the null block, 1 an empty one, 5 a block of four bytes.
  // Returning here also keeps the subtraction from wrapping.
  if (size == 0) return std::nullopt;
  return ReadBytes(size - 1u);
}

std::uint64_t NetworkReader::ReadVarUInt() {
  std::uint64_t value = 0;
  // Seven bits per byte, lowest first, the high bit meaning more follow: 0xAC 0x02 gives 44 + (2
  // << 7) = 300.
  for (int shift = 0; shift < 64; shift += 7) {
    const std::uint8_t byte = ReadByte();
    const std::uint64_t bits = byte & 0x7Fu;
    // The tenth byte has room for one bit only; a larger value, or a further byte after it, is
    // refused.
    if (shift == 63 && bits > 1) break;
    value |= bits << shift;
    if ((byte & 0x80) == 0) return value;
  }
  throw EndOfDataError("a variable-length number runs beyond 64 bits");
}

NetworkIdentity* NetworkReader::Spawned(const SpawnedObjects* spawned, std::uint32_t netId) {
  return spawned ? spawned->Find(netId) : nullptr;
}

SceneObject* NetworkReader::SpawnedObject(const SpawnedObjects* spawned, std::uint32_t netId) {
  NetworkIdentity* identity = Spawned(spawned, netId);
  return identity ? &identity->sceneObject() : nullptr;
}

}  // namespace engine
