// SHA-256 (FIPS 180-4) of bytes and of files: the checksums the production
// records keep of every input and output file, as 64 lower-case hex digits.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/failure.h"

namespace lutorix {

// A digest computed piece by piece: Update with the bytes in order, then
// HexDigest once.
class Sha256 {
 public:
  Sha256();
  void Update(const void* data, std::size_t size);
  void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
  // The digest of everything given, as 64 lower-case hex digits. Ends the
  // computation: the object is not to be updated afterwards.
  std::string HexDigest();

 private:
  void Compress(const uint8_t* block);

  std::array<uint32_t, 8> state_;
  std::array<uint8_t, 64> block_{};
  std::size_t filled_ = 0;  // bytes waiting in block_
  uint64_t length_ = 0;     // bytes given so far
};

// The hex digest of `bytes`.
std::string Sha256Hex(std::string_view bytes);

// The hex digest of the whole regular file at `path`. False, with
// "cannot read the file (<the system's reason>)" on the path in `failure`,
// when it cannot be read.
[[nodiscard]] bool Sha256OfFile(Failure& failure, const std::string& path, std::string* hex);

}  // namespace lutorix
