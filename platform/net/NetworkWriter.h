#pragma once

#include <bit>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string_view>

#include "net/NullableString.h"

namespace engine {

class NetworkIdentity;
class SceneObject;

// Raised when a value breaks a limit of the wire (a string above 32,767 bytes);
// nothing of that value has been written, and the message it belongs to is not sent.
class NetworkWriteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Appends values in the wire's encodings: little-endian numbers without padding,
// strings as uint16 (bytes + 1, 0 for null) then UTF-8, byte blocks as uint32
// (bytes + 1, 0 for null) then the bytes, object references as the network id.
// Write<T> picks the encoding of any type (see NetworkCodec.h). Writers are reused:
// take one from NetworkWriterPool for each message.
class NetworkWriter {
 public:
  static constexpr std::size_t kMaxStringBytes = 32767;

  // Where a record goes once room for all of it has been made (Reserve): its
  // values are put one after the other without a check each. Whoever reserves
  // puts exactly the bytes reserved.
  class Cursor {
   public:
    template <std::unsigned_integral U>
    void Put(U value) {
      if constexpr (std::endian::native == std::endian::little) {
        std::memcpy(at_, &value, sizeof(U));
      } else {
        for (std::size_t i = 0; i < sizeof(U); ++i) at_[i] = static_cast<std::uint8_t>(value >> (8 * i));
      }
      at_ += sizeof(U);
    }
    void PutBytes(const void* bytes, std::size_t count) {
      if (count == 0) return;
      std::memcpy(at_, bytes, count);
      at_ += count;
    }
    // A text already measured by StringWireSize.
    void PutString(std::string_view text) {
      Put(static_cast<std::uint16_t>(text.size() + 1));
      PutBytes(text.data(), text.size());
    }

   private:
    friend class NetworkWriter;
    explicit Cursor(std::uint8_t* at) : at_(at) {}
    std::uint8_t* at_;
  };

  // Room for `count` more bytes, made once.
  Cursor Reserve(std::size_t count) { return Cursor(Grow(count)); }
  // The bytes a string takes (its size field and its UTF-8); raises
  // NetworkWriteError above kMaxStringBytes.
  static std::size_t StringWireSize(std::string_view text) {
    if (text.size() > kMaxStringBytes) RefuseString(text.size());
    return 2 + text.size();
  }
  // The network id an object reference travels as: 0 for none, and for an object
  // without a NetworkIdentity (logged with its name).
  static std::uint32_t NetIdOf(const SceneObject* object) { return object ? IdentityNetId(*object) : 0; }
  static std::uint32_t NetIdOf(const NetworkIdentity* identity);

  NetworkWriter() = default;
  NetworkWriter(const NetworkWriter&) = delete;
  NetworkWriter& operator=(const NetworkWriter&) = delete;

  std::size_t size() const { return size_; }
  std::span<const std::uint8_t> bytes() const { return {buffer_.get(), size_}; }
  // Empties the writer; its buffer stays for the next message.
  void Reset() { size_ = 0; }
  // Forgets what was written after the first `size` bytes.
  void Truncate(std::size_t size) {
    if (size < size_) size_ = size;
  }
  // Gives the buffer back when it has grown beyond the given size.
  void ShrinkTo(std::size_t maximumCapacity);

  void WriteByte(std::uint8_t value) { Reserve(1).Put(value); }
  void WriteBool(bool value) { WriteByte(value ? 1 : 0); }
  void WriteUInt16(std::uint16_t value) { WriteLittleEndian(value); }
  void WriteInt32(std::int32_t value) { WriteLittleEndian(static_cast<std::uint32_t>(value)); }
  void WriteUInt32(std::uint32_t value) { WriteLittleEndian(value); }
  void WriteInt64(std::int64_t value) { WriteLittleEndian(static_cast<std::uint64_t>(value)); }
  void WriteUInt64(std::uint64_t value) { WriteLittleEndian(value); }
  void WriteFloat(float value) { WriteLittleEndian(std::bit_cast<std::uint32_t>(value)); }
  void WriteDouble(double value) { WriteLittleEndian(std::bit_cast<std::uint64_t>(value)); }
  // Overwrites 8 bytes already written (a batch's timestamp).
  void WriteDoubleAt(std::size_t offset, double value);

  // Raises NetworkWriteError, writing nothing, above kMaxStringBytes.
  void WriteString(std::string_view text) { Reserve(StringWireSize(text)).PutString(text); }
  void WriteString(const NullableString& text) {
    if (text) WriteString(std::string_view(*text));
    else WriteUInt16(0);
  }
  // The bytes alone, without a size.
  void WriteBytes(std::span<const std::uint8_t> bytes) { Reserve(bytes.size()).PutBytes(bytes.data(), bytes.size()); }
  // A byte block: its size + 1, then the bytes; none writes the null block.
  void WriteBytesAndSize(std::optional<std::span<const std::uint8_t>> bytes);
  // The same block written in place, for bytes that are not in hand yet: open
  // it, write its bytes, then close it with what Open returned, which puts in
  // the size of everything written since.
  std::size_t OpenBytesAndSize() {
    const std::size_t at = size_;
    WriteUInt32(0);
    return at;
  }
  void CloseBytesAndSize(std::size_t opened);
  // 7 bits a byte, lowest first: the layer's own framing (message sizes,
  // component masks), never a game field.
  void WriteVarUInt(std::uint64_t value);
  // An object reference: the network id, 0 for none or an object not spawned.
  // An object without a NetworkIdentity logs a warning naming it and writes 0.
  void WriteNetworkIdentity(const NetworkIdentity* identity) { WriteUInt32(NetIdOf(identity)); }
  void WriteSceneObject(const SceneObject* object) { WriteUInt32(NetIdOf(object)); }

  template <class T>
  void Write(const T& value);

 private:
  std::uint8_t* Grow(std::size_t count) {
    if (capacity_ - size_ < count) Expand(count);
    std::uint8_t* at = buffer_.get() + size_;
    size_ += count;
    return at;
  }
  void Expand(std::size_t count);
  // Puts a number over bytes already written.
  template <std::unsigned_integral U>
  void OverwriteAt(std::size_t offset, U value);
  [[noreturn]] static void RefuseString(std::size_t size);
  static std::uint32_t IdentityNetId(const SceneObject& object);
  template <std::unsigned_integral U>
  void WriteLittleEndian(U value) {
    Reserve(sizeof(U)).Put(value);
  }

  std::unique_ptr<std::uint8_t[]> buffer_;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace engine

#include "net/NetworkCodec.h"
