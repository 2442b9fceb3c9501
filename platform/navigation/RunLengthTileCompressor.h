#pragma once

#include <DetourTileCacheBuilder.h>

namespace engine {

// Stores tile layers as runs of equal bytes: a flat ground's heights, areas and
// connections are long runs, so a layer shrinks to a small part of its size.
// Each run is a count (1 to 255) followed by the byte.
class RunLengthTileCompressor final : public dtTileCacheCompressor {
 public:
  int maxCompressedSize(const int bufferSize) override { return bufferSize * 2; }
  dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed,
                    const int maxCompressedSize, int* compressedSize) override;
  dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                      const int maxBufferSize, int* bufferSize) override;
};

}  // namespace engine
