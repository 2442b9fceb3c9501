#include "net/NetworkWriter.h"

#include <algorithm>

#include "engine/runtime/Log.h"
#include "engine/scene/SceneObject.h"
#include "net/NetworkIdentity.h"

namespace engine {

void NetworkWriter::Expand(std::size_t count) {
  std::size_t wanted = std::max({size_ + count, capacity_ * 2, std::size_t{256}});
  auto grown = std::make_unique<std::uint8_t[]>(wanted);
  if (size_ > 0) std::memcpy(grown.get(), buffer_.get(), size_);
  buffer_ = std::move(grown);
  capacity_ = wanted;
}

void NetworkWriter::ShrinkTo(std::size_t maximumCapacity) {
  if (capacity_ <= maximumCapacity) return;
  buffer_.reset();
  capacity_ = 0;
  size_ = 0;
}

void NetworkWriter::WriteDoubleAt(std::size_t offset, double value) {
  if (offset + sizeof(double) > size_) throw std::out_of_range("WriteDoubleAt past the written bytes");
  const std::size_t end = size_;
  size_ = offset;
  WriteDouble(value);
  size_ = end;
}

void NetworkWriter::RefuseString(std::size_t size) {
  throw NetworkWriteError("a string of " + std::to_string(size) + " bytes is too long: the limit is 32768");
}

void NetworkWriter::WriteBytesAndSize(std::optional<std::span<const std::uint8_t>> bytes) {
  if (!bytes) {
    WriteUInt32(0);
    return;
  }
  if (bytes->size() >= 0xFFFFFFFFu) throw NetworkWriteError("a byte block of " + std::to_string(bytes->size()) + " bytes is too long");
  WriteUInt32(static_cast<std::uint32_t>(bytes->size() + 1));
  WriteBytes(*bytes);
}

void NetworkWriter::WriteVarUInt(std::uint64_t value) {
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
