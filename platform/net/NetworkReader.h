#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>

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

  // A string's text as it lies in the bytes, checked: its size field (0 for the
  // null string, the byte count + 1 otherwise) and where its bytes start.
  struct WireText {
    const std::uint8_t* at;
    std::uint16_t size;
    bool null() const { return size == 0; }
    std::size_t length() const { return size - 1u; }
    // Puts the text, repaired where its UTF-8 is broken, into `text`.
    void CopyTo(std::string& text) const { CopyText(at, length(), text); }
    // The same, the null string as empty: false for it.
    bool AssignTo(std::string& text) const {
      if (null()) {
        if (!text.empty()) text.clear();
        return false;
      }
      CopyTo(text);
      return true;
    }
  };

  // Where the values of a record are read once the bytes they take at least have
  // been checked whole (ReadFixed): one after the other, without a check each. A
  // string on the way checks only the bytes of its text.
  class Cursor {
   public:
    template <std::unsigned_integral U>
    U Get() {
      U value = 0;
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(&value, at_, sizeof(U));
      } else {
        for (std::size_t i = 0; i < sizeof(U); ++i) value |= static_cast<U>(at_[i]) << (8 * i);
      }
      at_ += sizeof(U);
      return value;
    }
    void GetBytes(void* into, std::size_t count) {
      std::memcpy(into, at_, count);
      at_ += count;
    }
    // An object reference: none for 0 and for an id not spawned on this side.
    NetworkIdentity* GetNetworkIdentity() {
      const std::uint32_t netId = Get<std::uint32_t>();
      return netId == 0 ? nullptr : Spawned(reader_->spawned_, netId);
    }
    SceneObject* GetSceneObject() {
      const std::uint32_t netId = Get<std::uint32_t>();
      return netId == 0 ? nullptr : SpawnedObject(reader_->spawned_, netId);
    }
    // A string whose size field lies in the checked bytes (the null string reads
    // as empty): false for the null string.
    bool GetString(std::string& text) { return TakeString().AssignTo(text); }
    // The same in two steps: the text is checked and passed here, and copied out
    // later, so that the reads of a record can all come before its writes.
    WireText TakeString() {
      const std::uint16_t size = Get<std::uint16_t>();
      const WireText taken{at_, size};
      if (!taken.null()) {
        reader_->TakeText(taken.length());
        at_ += taken.length();
      }
      return taken;
    }

   private:
    friend class NetworkReader;
    Cursor(const std::uint8_t* at, NetworkReader& reader) : at_(at), reader_(&reader) {}
    const std::uint8_t* at_;
    NetworkReader* reader_;
  };

  // The next `count` bytes, checked once; raises EndOfDataError past the end.
  Cursor ReadFixed(std::size_t count) { return Cursor(Take(count), *this); }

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
  NullableString ReadString() {
    std::string text;
    if (!ReadStringInto(text)) return std::nullopt;
    return text;
  }
  // The same into a string kept by the caller, the null string as empty; false for it.
  bool ReadStringInto(std::string& text) { return ReadFixed(2).GetString(text); }
  // The next bytes, as a view into the reader's bytes.
  std::span<const std::uint8_t> ReadBytes(std::size_t count) { return {Take(count), count}; }
  // A byte block: none for the null block.
  std::optional<std::span<const std::uint8_t>> ReadBytesAndSize();
  std::uint64_t ReadVarUInt();
  // An object reference: none for 0 and for an id not spawned on this side.
  NetworkIdentity* ReadNetworkIdentity() { return ReadFixed(4).GetNetworkIdentity(); }
  SceneObject* ReadSceneObject() { return ReadFixed(4).GetSceneObject(); }

  template <class T>
  T Read();
  // Reads into a value in place (a record's fields, an array's elements); a
  // refused read leaves it half read, so read into a value that can be dropped.
  template <class T>
  void ReadInto(T& value);

 private:
  const std::uint8_t* Take(std::size_t count) {
    if (count > remaining()) RefuseRead(count);
    const std::uint8_t* at = bytes_.data() + position_;
    position_ += count;
    return at;
  }
  [[noreturn]] void RefuseRead(std::size_t count) const;
  // Checks and takes the `length` bytes of a text (behind the bytes taken so far).
  void TakeText(std::size_t length);
  static void CopyText(const std::uint8_t* at, std::size_t length, std::string& text);
  static NetworkIdentity* Spawned(const SpawnedObjects* spawned, std::uint32_t netId);
  static SceneObject* SpawnedObject(const SpawnedObjects* spawned, std::uint32_t netId);
  template <std::unsigned_integral U>
  U ReadLittleEndian() {
    return ReadFixed(sizeof(U)).Get<U>();
  }

  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
  const SpawnedObjects* spawned_;
};

}  // namespace engine

#include "net/NetworkCodec.h"
