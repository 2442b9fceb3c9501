#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

namespace kv {

// A content patch: resource files in one tar archive (POSIX ustar, every file
// readable, dated 0, so the same files make the same bytes), with its SHA-256.
class PatchArchive {
 public:
  // The files, given as paths below the resources folder. Raises
  // std::runtime_error for a path that leaves the folder, names no regular file,
  // is longer than the archive's 100 bytes, or for a patch over `maxBytes`.
  static PatchArchive Build(const std::filesystem::path& resources, const std::vector<std::string>& files,
                            std::size_t maxBytes);

  const std::vector<unsigned char>& bytes() const { return bytes_; }
  // 64 lower-case hexadecimal digits.
  const std::string& sha256() const { return sha256_; }

 private:
  std::vector<unsigned char> bytes_;
  std::string sha256_;
};

// SHA-256 of the bytes in 64 lower-case hexadecimal digits.
std::string Sha256Hex(const std::vector<unsigned char>& bytes);

}  // namespace kv
