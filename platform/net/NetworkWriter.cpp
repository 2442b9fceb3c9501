/*
 * Grows and releases the writer's buffer, patches numbers into bytes already written, and encodes
 * byte blocks and variable-length integers. Appends reserve room first and reach Expand only when
 * the spare capacity is too small. CloseBytesAndSize measures a block up to the current end, so it
 * must run before anything else is appended.
 */
#include "net/NetworkWriter.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "net/NetworkIdentity.h"

namespace engine {

void NetworkWriter::Expand(std::size_t count) {
  // Doubling keeps repeated small appends cheap: 10 more bytes at size 250 of 256 give a capacity
  // of 512.
  std::size_t wanted = std::max({size_ + count, capacity_ * 2, std::size_t{256}});
  auto grown = std::make_unique<std::uint8_t[]>(wanted);
  if (size_ > 0) std::memcpy(grown.get(), buffer_.get(), size_);
  buffer_ = std::move(grown);
  capacity_ = wanted;
}

void NetworkWriter::ShrinkTo(std::size_t maximumCapacity) {
  if (capacity_ <= maximumCapacity) return;
  // The contents go with the buffer, so the bytes must have been used by now.
  buffer_.reset();
  capacity_ = 0;
  size_ = 0;
}

template <std::unsigned_integral U>
void NetworkWriter::OverwriteAt(std::size_t offset, U value) {
  // Subtracting after the first test avoids the overflow that offset + sizeof(U) could have.
  if (offset > size_ || size_ - offset < sizeof(U)) throw std::out_of_range("an overwrite past the written bytes");
  Cursor(buffer_.get() + offset).Put(value);
}

void NetworkWriter::WriteDoubleAt(std::size_t offset, double value) {
  OverwriteAt(offset, std::bit_cast<std::uint64_t>(value));
}

void NetworkWriter::RefuseString(std::size_t size) {
  throw NetworkWriteError("a string of " + std::to_string(size) + " bytes is too long: the limit is 32768");
}

namespace {

std::uint32_t BlockSizeField(std::size_t bytes) {
  // One byte more and the + 1 below would wrap to 0, which means the null block.
  if (bytes >= 0xFFFFFFFFu) throw NetworkWriteError("a byte block of " + std::to_string(bytes) + " bytes is too long");
  return static_cast<std::uint32_t>(bytes + 1);
}

}  // namespace

void NetworkWriter::WriteBytesAndSize(std::optional<std::span<const std::uint8_t>> bytes) {
  if (!bytes) {
    WriteUInt32(0);
    return;
  }
  WriteUInt32(BlockSizeField(bytes->size()));
  WriteBytes(*bytes);
}

void NetworkWriter::CloseBytesAndSize(std::size_t opened) {
  if (opened > size_ || size_ - opened < sizeof(std::uint32_t))
    throw std::out_of_range("a byte block closed past the written bytes");
  // Opened at 10 with the end now at 17, the block holds 3 bytes and its field becomes 4.
  OverwriteAt(opened, BlockSizeField(size_ - opened - sizeof(std::uint32_t)));
}

void NetworkWriter::WriteVarUInt(std::uint64_t value) {
  // The high bit marks that more bytes follow: 300 is written as 0xAC, 0x02.
  while (value >= 0x80) {
    WriteByte(static_cast<std::uint8_t>(value | 0x80));
    value >>= 7;
  }
  WriteByte(static_cast<std::uint8_t>(value));
}

std::uint32_t NetworkWriter::NetIdOf(const NetworkIdentity* identity) { return identity ? identity->netId() : 0; }

std::uint32_t NetworkWriter::IdentityNetId(const SceneObject& object) {
  const NetworkIdentity* identity = object.GetComponent<NetworkIdentity>();
  if (identity) return identity->netId();
  Log::Warning("the object \"{}\" has no NetworkIdentity: written as none", object.name());
  return 0;
}

}  // namespace engine
