/*
 * Packs a tile layer's bytes into pairs of count and value, and unpacks them again. Both
 * directions check the room before each run is written and set the output size only on success.
 */
#include "navigation/RunLengthTileCompressor.h"

namespace engine {

dtStatus RunLengthTileCompressor::compress(const unsigned char* buffer, const int bufferSize,
                                           unsigned char* compressed, const int maxCompressedSize,
                                           int* compressedSize) {
  int out = 0;
  for (int i = 0; i < bufferSize;) {
    // A run stops at 255, the most its count byte holds: 300 equal bytes become the pairs 255 and
    // 45.
    int run = 1;
    while (i + run < bufferSize && run < 255 && buffer[i + run] == buffer[i]) ++run;
    if (out + 2 > maxCompressedSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    compressed[out++] = static_cast<unsigned char>(run);
    compressed[out++] = buffer[i];
    i += run;
  }
  *compressedSize = out;
  return DT_SUCCESS;
}

dtStatus RunLengthTileCompressor::decompress(const unsigned char* compressed, const int compressedSize,
                                             unsigned char* buffer, const int maxBufferSize, int* bufferSize) {
  // The data is whole pairs, so an odd size cannot have come from compress.
  if (compressedSize % 2 != 0) return DT_FAILURE | DT_INVALID_PARAM;
  int out = 0;
  for (int i = 0; i < compressedSize; i += 2) {
    int run = compressed[i];
    if (out + run > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
    for (int k = 0; k < run; ++k) buffer[out++] = compressed[i + 1];
  }
  *bufferSize = out;
  return DT_SUCCESS;
}

}  // namespace engine
