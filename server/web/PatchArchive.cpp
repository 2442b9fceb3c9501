/*
 * Packs chosen resource files into one tar archive in memory and hashes the result. Build resolves
 * each name against the resources folder, rejects what falls outside it, and lets AppendFile add a
 * header block, the data and padding. The digest is taken last, over the finished bytes including
 * the closing blocks.
 */
#include "server/web/PatchArchive.h"

#include <openssl/sha.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>

namespace kv {
namespace fs = std::filesystem;
namespace {

constexpr std::size_t kBlock = 512;

// An octal number of `width` - 1 digits and its terminating NUL.
void Octal(unsigned char* field, std::size_t width, unsigned long long value) {
  std::snprintf(reinterpret_cast<char*>(field), width, "%0*llo", static_cast<int>(width - 1), value);
}

// The name must be at most 100 bytes, which Build checks first, because a longer one would run
// into the mode field at offset 100.
void AppendFile(std::vector<unsigned char>& archive, const std::string& name, const std::vector<unsigned char>& data) {
  std::array<unsigned char, kBlock> header{};
  std::memcpy(header.data(), name.data(), name.size());
  Octal(header.data() + 100, 8, 0644);
  Octal(header.data() + 108, 8, 0);
  Octal(header.data() + 116, 8, 0);
  Octal(header.data() + 124, 12, data.size());
  Octal(header.data() + 136, 12, 0);
  std::memset(header.data() + 148, ' ', 8);  // counted as blanks while summing
  header[156] = '0';
  std::memcpy(header.data() + 257, "ustar", 6);
  std::memcpy(header.data() + 263, "00", 2);
  unsigned sum = 0;
  for (unsigned char byte : header) sum += byte;
  // The sum is at most 512 * 255 = 130,560, or 377000 in octal, so six digits always hold it. They
  // are followed by a NUL at offset 154 and the blank at 155.
  std::snprintf(reinterpret_cast<char*>(header.data() + 148), 7, "%06o", sum);
  header[155] = ' ';
  archive.insert(archive.end(), header.begin(), header.end());
  archive.insert(archive.end(), data.begin(), data.end());
  // Fills the last block: 1,300 bytes leave 276 in it and get 236 zeros. The outer remainder makes
  // the padding 0, not 512, when the data ends on a block boundary.
  archive.resize(archive.size() + (kBlock - data.size() % kBlock) % kBlock, 0);
}

}  // namespace

std::string Sha256Hex(const std::vector<unsigned char>& bytes) {
  std::array<unsigned char, SHA256_DIGEST_LENGTH> digest{};
  SHA256(bytes.data(), bytes.size(), digest.data());
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char byte : digest) {
    hex += kDigits[byte >> 4];
    hex += kDigits[byte & 15];
  }
  return hex;
}

PatchArchive PatchArchive::Build(const fs::path& resources, const std::vector<std::string>& files,
                                 std::size_t maxBytes) {
  PatchArchive patch;
  std::error_code error;
  const fs::path root = fs::weakly_canonical(resources, error);
  for (const std::string& name : files) {
    const fs::path path = fs::weakly_canonical(root / name, error);
    // Compares whole path components, so a sibling folder whose name merely starts like the root's
    // does not pass. The root must be used up and something must remain below it.
    const auto [rootEnd, inside] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
    if (error || fs::path(name).is_absolute() || rootEnd != root.end() || inside == path.end())
      throw std::runtime_error("the patch file " + name + " is not inside the resources folder");
    if (!fs::is_regular_file(path, error)) throw std::runtime_error("the patch file " + name + " is not a file");
    if (name.empty() || name.size() > 100) throw std::runtime_error("the patch file name " + name + " is too long");
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof()) throw std::runtime_error("cannot read the patch file " + name);
    AppendFile(patch.bytes_, fs::path(name).generic_string(), data);
    if (patch.bytes_.size() > maxBytes) throw std::runtime_error("the patch is larger than its limit");
  }
  // Two zero blocks mark the end of a tar archive.
  patch.bytes_.resize(patch.bytes_.size() + 2 * kBlock, 0);
  patch.sha256_ = Sha256Hex(patch.bytes_);
  return patch;
}

}  // namespace kv
