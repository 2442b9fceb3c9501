#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

namespace engine::nettest {

// A changed copy of real bytes, as a fuzzer would make it: flipped, overwritten,
// cut, doubled or grown, one to four times.
inline std::vector<std::uint8_t> Mutated(std::vector<std::uint8_t> bytes, std::mt19937& random) {
  const int edits = 1 + static_cast<int>(random() % 4);
  for (int e = 0; e < edits && !bytes.empty(); ++e) {
    const std::size_t at = random() % bytes.size();
    const auto offset = static_cast<std::ptrdiff_t>(at);
    switch (random() % 5) {
      case 0: bytes[at] ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
      case 1: bytes[at] = static_cast<std::uint8_t>(random()); break;
      case 2: bytes.resize(at); break;
      case 3: bytes.insert(bytes.begin() + offset, bytes.begin(), bytes.begin() + offset); break;
      default: bytes.insert(bytes.begin() + offset, static_cast<std::uint8_t>(random())); break;
    }
  }
  return bytes;
}

// Bytes of no meaning at all.
inline std::vector<std::uint8_t> RandomBytes(std::size_t count, std::mt19937& random) {
  std::vector<std::uint8_t> bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

}  // namespace engine::nettest
