/*
 * Takes a PNG's sides from its first 33 bytes alone (8 of signature, 25 for the IHDR chunk),
 * without reading pixels or verifying the chunk's checksum.
 */
#include "services/http/PngHeader.h"

namespace engine {
namespace {

constexpr std::string_view kSignature("\x89PNG\r\n\x1a\n", 8);

// The caller ensures that four bytes exist from `at`. Without the cast, a byte from 0x80 up could
// sign-extend over the higher bits; 00 00 01 00 gives 256.
std::uint32_t BigEndian(std::string_view bytes, std::size_t at) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < 4; ++i) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

}  // namespace

std::optional<PngHeader> PngHeader::Read(std::string_view bytes, std::uint32_t maxSide) {
  // Signature, then the first chunk: IHDR of 13 bytes, width and height first.
  if (bytes.size() < 8 + 8 + 13 + 4 || !bytes.starts_with(kSignature)) return std::nullopt;
  if (BigEndian(bytes, 8) != 13 || bytes.substr(12, 4) != "IHDR") return std::nullopt;
  PngHeader header{BigEndian(bytes, 16), BigEndian(bytes, 20)};
  if (header.width == 0 || header.height == 0 || header.width > maxSide || header.height > maxSide) return std::nullopt;
  return header;
}

}  // namespace engine
