#include "calibration/ct_dat_image.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <optional>

#include "core/run_state.h"
#include "platform/paths.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::ReadFile;
using lutorix_test::TempFolder;
using lutorix_test::WriteFile;

// Each field ends where the next begins, and the sizes add up to 86, 2282
// and 18342.
TEST(CtDatLayout, OffsetsFollowEachOtherToTheFixedSizes) {
  EXPECT_EQ(kHeaderVariant, kHeaderPnpId + kPnpIdSize);
  EXPECT_EQ(kHeaderNativeGamut, kHeaderVariant + 4);
  EXPECT_EQ(kHeaderSize, kHeaderNativeGamut + 8 * 4);
  EXPECT_EQ(kHeaderSize, 86u);

  const std::size_t fields[][2] = {
      // offset, size
      {kRecordName, kNameSize},
      {kRecordAltName, kNameSize},
      {kRecordSrc, 4},
      {kRecordOut, 4},
      {kRecordMatrix, 9 * 8},
      {kRecordA, 12 * 4},
      {kRecordWx, 8},
      {kRecordWy, 8},
      {kRecordWz, 8},
      {kRecordWpOffx, 8},
      {kRecordWpOffy, 8},
      {kRecordWpOffz, 8},
      {kRecordCbSize, 4},
      {kRecordWhtLuminance, 4},
      {kRecordWhtX, 4},
      {kRecordWhtY, 4},
      {kRecordRedX, 4},
      {kRecordRedY, 4},
      {kRecordGreenX, 4},
      {kRecordGreenY, 4},
      {kRecordBlueX, 4},
      {kRecordBlueY, 4},
      {kRecordGamaA0, 4},
      {kRecordGamaA1, 4},
      {kRecordGamaA2, 4},
      {kRecordGamaA3, 4},
      {kRecordType, 4},
      {kRecordRed, kRampBytes},
      {kRecordGreen, kRampBytes},
      {kRecordBlue, kRampBytes},
  };
  std::size_t end = 0;
  for (const auto& field : fields) {
    EXPECT_EQ(field[0], end) << "field at " << field[0];
    end = field[0] + field[1];
  }
  EXPECT_EQ(end, kProfileRecordSize);
  EXPECT_EQ(kProfileRecordSize, 2282u);
  EXPECT_EQ(kRecordTailEnd - kRecordTailBegin, 746u - 518u);
  EXPECT_EQ(RecordOffset(kProfileRecordCount), kCtDatImageSize);
  EXPECT_EQ(kCtDatImageSize, 18342u);
  EXPECT_EQ(RecordOffset(1) + kRecordType, 3110u);
  EXPECT_EQ(MatrixOffset(2, 2), kRecordA - 8);
  EXPECT_EQ(CoefficientOffset(3, 2), kRecordWx - 4);
  EXPECT_EQ(RampOffset(2), kRecordBlue);
}

TEST(CtDatFile, WritesAndReadsTheWholeImage) {
  RunState run;
  CtDatImage image;
  for (std::size_t i = 0; i < kCtDatImageSize; ++i) image[i] = static_cast<uint8_t>(i * 7);
  TempFolder dir;
  WriteFile(dir / "CT.dat", "an older, shorter file");
  ASSERT_TRUE(WriteCtDatImage(run.failure, image, dir / "CT.dat"));
  const std::string bytes = ReadFile(dir / "CT.dat");
  ASSERT_EQ(bytes.size(), kCtDatImageSize);
  EXPECT_EQ(std::memcmp(bytes.data(), image.data(), kCtDatImageSize), 0);

  const std::optional<CtDatImage> read = ReadCtDatInput(run.failure, dir / "CT.dat");
  ASSERT_TRUE(read);
  EXPECT_EQ(*read, image);
}

TEST(CtDatFile, FailedWriteReportsAndLeavesFilesAlone) {
  RunState run;
  const CtDatImage image{};
  TempFolder dir;
  EXPECT_FALSE(WriteCtDatImage(run.failure, image, JoinPath(dir / "missing", "CT.dat")));
  EXPECT_EQ(run.failure.what.rfind("cannot write CT.dat (", 0), 0u) << run.failure.what;
  EXPECT_EQ(run.failure.subject, JoinPath(dir / "missing", "CT.dat"));
  EXPECT_FALSE(std::filesystem::exists(dir / "missing"));

  std::filesystem::create_directory(dir / "CT.dat");
  EXPECT_FALSE(WriteCtDatImage(run.failure, image, dir / "CT.dat"));
  EXPECT_TRUE(std::filesystem::is_directory(dir / "CT.dat"));

  WriteFile(dir / "plain", "keep me");
  EXPECT_FALSE(WriteCtDatImage(run.failure, image, JoinPath(dir / "plain", "CT.dat")));
  EXPECT_EQ(ReadFile(dir / "plain"), "keep me");

  // Nothing half-written is left behind.
  int entries = 0;
  for (const auto& e : std::filesystem::directory_iterator(dir.path())) {
    (void)e;
    ++entries;
  }
  EXPECT_EQ(entries, 2);
}

// A file that is not a whole image is refused: no image, the failure named.
TEST(CtDatFile, ReadRefusesAnythingButAnImage) {
  RunState run;
  TempFolder dir;
  WriteFile(dir / "short.dat", std::string(100, '\x11'));
  WriteFile(dir / "long.dat", std::string(kCtDatImageSize + 1, '\x22'));
  WriteFile(dir / "empty.dat", "");
  std::filesystem::create_directory(dir / "folder.dat");

  const struct {
    std::string path;
    const char* what;
  } cases[] = {
      {dir / "missing.dat", "cannot find CT.dat file"},
      {dir / "folder.dat", "CT.dat input is not a regular file"},
      {dir / "short.dat", "CT.dat file is not 18342 bytes long"},
      {dir / "long.dat", "CT.dat file is not 18342 bytes long"},
      {dir / "empty.dat", "CT.dat file is not 18342 bytes long"},
  };
  for (const auto& c : cases) {
    run.failure = Failure{};
    EXPECT_FALSE(ReadCtDatInput(run.failure, c.path)) << c.path;
    EXPECT_EQ(run.failure.what, c.what) << c.path;
    EXPECT_EQ(run.failure.subject, c.path);
  }
}

}  // namespace
}  // namespace lutorix
