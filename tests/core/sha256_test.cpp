#include "core/sha256.h"

#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace lutorix {
namespace {

std::string Counting(int n) {
  std::string bytes;
  for (int i = 0; i < n; ++i) bytes += static_cast<char>(i);
  return bytes;
}

// The examples of FIPS 180-2 (appendix B and the SHA-256 example of 896
// bits), and messages whose padding falls on each side of a block's end
// (digests from an independent implementation).
TEST(Sha256Test, KnownDigests) {
  const struct {
    std::string message;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnop"
       "qrsmnopqrstnopqrstu",
       "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {Counting(55), "463eb28e72f82e0a96c0a4cc53690c571281131f672aa229e0d45ae59b598b59"},
      {Counting(56), "da2ae4d6b36748f2a318f23e7ab1dfdf45acdc9d049bd80e59de82a60895f562"},
      {Counting(63), "29af2686fd53374a36b0846694cc342177e428d1647515f078784d69cdb9e488"},
      {Counting(64), "fdeab9acf3710362bd2658cdc9a29e8f9c757fcf9811603a8c447cd1d9151108"},
      {Counting(65), "4bfd2c8b6f1eec7a2afeb48b934ee4b2694182027e6d0fc075074f2fabb31781"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Sha256Hex(c.message), c.digest) << c.message.size() << " bytes";
  }
}

// Given in pieces of any size, the digest is that of the whole.
TEST(Sha256Test, PiecesGiveTheDigestOfTheWhole) {
  const std::string message = Counting(200) + std::string(300, 'x');
  const std::string whole = Sha256Hex(message);
  for (std::size_t piece : {1u, 3u, 63u, 64u, 65u, 127u}) {
    Sha256 digest;
    for (std::size_t at = 0; at < message.size(); at += piece) {
      digest.Update(std::string_view(message).substr(at, piece));
    }
    EXPECT_EQ(digest.HexDigest(), whole) << "pieces of " << piece;
  }
}

TEST(Sha256Test, FileDigestAndUnreadableFile) {
  lutorix_test::TempFolder folder;
  lutorix_test::WriteFile(folder / "panel.csv", "abc");
  std::string hex;
  Failure failure;
  ASSERT_TRUE(Sha256OfFile(failure, folder / "panel.csv", &hex)) << failure.what;
  EXPECT_EQ(hex, "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  EXPECT_FALSE(Sha256OfFile(failure, folder / "missing.csv", &hex));
  EXPECT_NE(failure.what.find("cannot read"), std::string::npos) << failure.what;
  EXPECT_EQ(failure.subject, folder / "missing.csv");
  EXPECT_FALSE(Sha256OfFile(failure, folder.path(), &hex));
}

}  // namespace
}  // namespace lutorix
