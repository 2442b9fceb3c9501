#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>

#include "net/NullableString.h"

namespace engine {

class NetworkIdentity;
class SceneObject;
class SpawnedObjects;

// Raised by every read that would run past the end or that meets a value the
// wire forbids (an over-long string, an array count above the bytes left). The
// message being read is refused as a whole: its handler does not run.
class EndOfDataError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Reads values in the encodings NetworkWriter writes, from bytes it does not own.
// Every read is bounds-checked. Object references resolve among the objects
// spawned on this side (none when the reader has no table): an unknown id reads
// as none. Read<T> picks the encoding of any type (see NetworkCodec.h).
class NetworkReader {
 public:
  static constexpr std::size_t kMaxStringBytes = 32767;

  explicit NetworkReader(std::span<const std::uint8_t> bytes, const SpawnedObjects* spawned = nullptr)
      : bytes_(bytes), spawned_(spawned) {}

  std::size_t position() const { return position_; }
  std::size_t remaining() const { return bytes_.size() - position_; }
  const SpawnedObjects* spawned() const { return spawned_; }

  std::uint8_t ReadByte() { return *Take(1); }
  // Any byte but 0 is true.
  bool ReadBool() { return ReadByte() != 0; }
  std::uint16_t ReadUInt16() { return ReadLittleEndian<std::uint16_t>(); }
  std::int32_t ReadInt32() { return static_cast<std::int32_t>(ReadLittleEndian<std::uint32_t>()); }
  std::uint32_t ReadUInt32() { return ReadLittleEndian<std::uint32_t>(); }
  std::int64_t ReadInt64() { return static_cast<std::int64_t>(ReadLittleEndian<std::uint64_t>()); }
  std::uint64_t ReadUInt64() { return ReadLittleEndian<std::uint64_t>(); }
  float ReadFloat() { return std::bit_cast<float>(ReadLittleEndian<std::uint32_t>()); }
  double ReadDouble() { return std::bit_cast<double>(ReadLittleEndian<std::uint64_t>()); }

  // Null for size 0; refuses a size whose byte count is 32,768 or more. Broken
  // UTF-8 sequences become U+FFFD, so what comes out is always valid UTF-8; a
  // string that the repair takes beyond 32,767 bytes is refused.
  NullableString ReadString();
  // The next bytes, as a view into the reader's bytes.
  std::span<const std::uint8_t> ReadBytes(std::size_t count) { return {Take(count), count}; }
  // A byte block: none for the null block.
  std::optional<std::span<const std::uint8_t>> ReadBytesAndSize();
  std::uint64_t ReadVarUInt();
  // An object reference: none for 0 and for an id not spawned on this side.
  NetworkIdentity* ReadNetworkIdentity();
  SceneObject* ReadSceneObject();

  template <class T>
  T Read();

 private:
  const std::uint8_t* Take(std::size_t count) {
    if (count > remaining()) RefuseRead(count);
    const std::uint8_t* at = bytes_.data() + position_;
    position_ += count;
    return at;
  }
  [[noreturn]] void RefuseRead(std::size_t count) const;
  template <std::unsigned_integral U>
  U ReadLittleEndian() {
    const std::uint8_t* at = Take(sizeof(U));
    U value = 0;
    if constexpr (std::endian::native == std::endian::little) {
      std::memcpy(&value, at, sizeof(U));
    } else {
      for (std::size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(at[i]) << (8 * i);
    }
    return value;
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  const SpawnedObjects* spawned_;
};

}  // namespace engine

#include "net/NetworkCodec.h"
