#include "info/file_info.h"

#include <gtest/gtest.h>

#include <functional>

#include "calibration/ct_dat_image.h"
#include "core/failure.h"
#include "info/info_fixture.h"
#include "info/info_report.h"
#include "platform/byte_order.h"
#include "platform/file_io.h"
#include "sourcedata/source_layout.h"

namespace lutorix {
namespace {

using lutorix_test::ReadFile;
using lutorix_test::TempFolder;
using lutorix_test::WriteFile;

Json Inspect(Failure& failure, const std::string& path) {
  std::string text;
  EXPECT_TRUE(InspectFile(failure, path, &text)) << failure.what << ": " << failure.subject;
  EXPECT_EQ(text.back(), '\n');
  return Json::parse(text);  // throws, failing the test, on anything but one JSON document
}

std::vector<std::string> FailedChecks(const Json& doc) {
  std::vector<std::string> failed;
  for (const Json& check : doc["checks"]) {
    if (!check["ok"].get<bool>())
      failed.push_back(check["check"].get<std::string>() + ": " + check["problems"].dump());
  }
  return failed;
}

TEST(Inspect, DescribesEveryKindOfGoodFileWithoutProblems) {
  Failure failure;
  TempFolder folder;
  lutorix_test::WriteEveryKindOfFile(folder);
  const struct {
    const char* file;
    const char* kind;
    const char* identifier;  // null: the kind has none
    const char* holds;       // a member the kind must have
  } cases[] = {
      {"CT.dat", "CT.dat", "LTX0042", "profiles"},
      {"gm_1.ini", "gm_1.ini", "LTX0042", "profiles"},
      {"LCD_B.dat", "DAT source", "LTX0001", "measurements"},
      {"native.bin", "BIN source", "LTX0001", "measurements"},
      {"LCD_C.dat", "level corrections", nullptr, "corrections"},
      {"adj.bin", "level corrections", nullptr, "corrections"},
      {"panel.csv", "measurement CSV", nullptr, "measurements"},
      {"lxCorrections.csv", "level corrections CSV", nullptr, "corrections"},
      {"warm.cal", "CAL file", nullptr, "profiles"},
      {"warm.icc", "ICC profile", nullptr, "profiles"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    if (!PathExists(folder / c.file)) continue;  // no ICC export in this build
    const Json doc = Inspect(failure, folder / c.file);
    EXPECT_EQ(doc["file"], folder / c.file);
    EXPECT_EQ(doc["kind"], c.kind);
    EXPECT_EQ(doc["size"], ReadFile(folder / c.file).size());
    if (c.identifier) {
      EXPECT_EQ(doc["identifier"], c.identifier);
    }
    EXPECT_TRUE(doc.contains(c.holds));
    EXPECT_EQ(FailedChecks(doc), std::vector<std::string>{});
    EXPECT_EQ(doc["failed_checks"], 0);
  }
}

TEST(Inspect, ReportsCalibrationsAsTheProgramReadsThem) {
  Failure failure;
  TempFolder folder;
  lutorix_test::WriteFixtureCalibration(folder);
  for (const char* file : {"CT.dat", "gm_1.ini"}) {
    SCOPED_TRACE(file);
    const Json doc = Inspect(failure, folder / file);
    EXPECT_NEAR(doc["gamut"]["white"]["x"].get<double>(), 0.31, 1e-6);
    ASSERT_EQ(doc["profiles"].size(), 8u);
    const Json& rec709 = doc["profiles"][3];
    EXPECT_EQ(rec709["name"], "Rec.709");
    EXPECT_EQ(rec709["ramps"]["green"].get<std::vector<int>>().size(), 256u);
    const std::vector<int32_t> want = lutorix_test::FixtureRamp("Rec.709", 1);
    EXPECT_EQ(rec709["ramps"]["green"].get<std::vector<int32_t>>(), want);
  }
  // The type of the binary record; the INI writer gives Rec.709 " 2".
  EXPECT_EQ(Inspect(failure, folder / "CT.dat")["profiles"][3]["type"], 2);
  EXPECT_EQ(Inspect(failure, folder / "gm_1.ini")["profiles"][3]["type"], 2);
}

// The exports are told as what they are, not as measurement CSVs: their
// profile with its type and target, what the file states, and the ramps.
TEST(Inspect, ReadsTheProgramsOwnExports) {
  Failure failure;
  TempFolder folder;
  lutorix_test::WriteEveryKindOfFile(folder);
  for (const char* file : {"warm.cal", "warm.icc"}) {
    if (!PathExists(folder / file)) continue;  // no ICC export in this build
    SCOPED_TRACE(file);
    const Json doc = Inspect(failure, folder / file);
    ASSERT_EQ(doc["profiles"].size(), 1u);
    const Json& p = doc["profiles"][0];
    EXPECT_EQ(p["name"], "sRGB Warm");
    EXPECT_EQ(p["type"], 5);
    EXPECT_EQ(p["type_name"], "sRGB Warm");
    // D50, 2.2: the profile's target, and what the file states.
    EXPECT_NEAR(p["target"]["white"]["x"].get<double>(), 0.3457, 1e-4);
    EXPECT_EQ(p["target"]["tone"], 2.2);
    EXPECT_NEAR(doc["file_target"]["white"]["x"].get<double>(), 0.3457, 2e-4);
    EXPECT_NEAR(doc["file_target"]["white"]["y"].get<double>(), 0.3585, 2e-4);
    EXPECT_NE(doc["description"].get<std::string>().find("LTX0042"), std::string::npos);
    for (int c = 0; c < 3; ++c) {
      const std::vector<int32_t> want = lutorix_test::FixtureRamp("sRGB Warm", c);
      const auto got = p["ramps"][std::vector<const char*>{"red", "green", "blue"}[c]]
                           .get<std::vector<int32_t>>();
      ASSERT_EQ(got.size(), 256u);
      for (int i = 0; i < 256; ++i) EXPECT_NEAR(got[i], want[i], 1) << c << " " << i;
    }
    EXPECT_EQ(FailedChecks(doc), std::vector<std::string>{});
  }
  EXPECT_EQ(Inspect(failure, folder / "warm.cal")["file_target"]["tone"], "2.2");
}

// Codes come with their names, profiles with their targets, and a ramp is
// one line of the text, not 256.
TEST(Inspect, NamesCodesAndKeepsRampsOnOneLine) {
  Failure failure;
  TempFolder folder;
  lutorix_test::WriteEveryKindOfFile(folder);
  std::string text;
  ASSERT_TRUE(InspectFile(failure, folder / "gm_1.ini", &text));
  std::size_t lines = 0, rampLines = 0;
  for (std::size_t at = 0; (at = text.find('\n', at)) != std::string::npos; ++at) ++lines;
  for (std::size_t at = 0; (at = text.find("\"green\": [0,", at)) != std::string::npos; ++at)
    ++rampLines;
  EXPECT_LT(lines, 300u);  // thousands with a number a line
  EXPECT_EQ(rampLines, 8u);
  const Json ct = Inspect(failure, folder / "CT.dat");
  EXPECT_EQ(ct["variant_name"], "eight profiles");
  const struct {
    std::size_t record;
    const char* typeName;
    double tone;
    double whiteX;  // 0: the panel's own white
  } cases[] = {{0, "sRGB (Default)", 2.2, 0.3127},
               {2, "sRGB Warm", 2.2, 0.3457},
               {3, "Rec.709", 2.4, 0.3127},
               {4, "Full", 2.2, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typeName);
    const Json& p = ct["profiles"][c.record];
    EXPECT_EQ(p["type_name"], c.typeName);
    EXPECT_EQ(p["target"]["tone"], c.tone);
    if (c.whiteX == 0) {
      EXPECT_EQ(p["target"]["white"], "native");
    } else {
      EXPECT_NEAR(p["target"]["white"]["x"].get<double>(), c.whiteX, 1e-4);
    }
  }
  EXPECT_EQ(Inspect(failure, folder / "lxCorrections.csv")["correction_mode_name"],
            "16 values a row: the whole table replaced");
}

TEST(Inspect, TextFormSumsUpProfilesAndChecks) {
  Failure failure;
  TempFolder folder;
  lutorix_test::WriteEveryKindOfFile(folder);
  std::string text;
  ASSERT_TRUE(InspectFileText(failure, folder / "CT.dat", &text));
  EXPECT_NE(text.find("kind: CT.dat\n"), std::string::npos) << text;
  EXPECT_NE(text.find("profile Rec.709 (type 2, Rec.709): white x 0.3127 y 0.329, tone 2.4"),
            std::string::npos)
      << text;
  EXPECT_NE(text.find("check names: ok\n"), std::string::npos) << text;
  EXPECT_EQ(text.find('{'), std::string::npos) << text;
  std::string broken = ReadFile(folder / "CT.dat");
  broken[0] = '\0';  // no identifier
  WriteFile(folder / "CT.dat", broken);
  ASSERT_TRUE(InspectFileText(failure, folder / "CT.dat", &text));
  EXPECT_NE(text.find("check identifier: FAILED\n  no panel identifier\n"), std::string::npos)
      << text;
}

// A way to spoil a good file and the check that must then fail.
struct Spoiled {
  const char* file;
  const char* what;
  std::function<std::string(std::string)> spoil;
  const char* check;
};

std::string Poke16(std::string bytes, std::size_t offset, uint16_t value) {
  StoreLE16(reinterpret_cast<uint8_t*>(&bytes[offset]), value);
  return bytes;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string CsvLines(const std::string& csv, int first, int count) {
  std::size_t begin = 0;
  for (int i = 0; i < first; ++i) begin = csv.find('\n', begin) + 1;
  std::size_t end = begin;
  for (int i = 0; i < count; ++i) end = csv.find('\n', end) + 1;
  return csv.substr(begin, end - begin);
}

TEST(Inspect, ChecksFlagWhatIsWrong) {
  Failure failure;
  const std::size_t record1 = RecordOffset(1);
  const Spoiled cases[] = {
      {"CT.dat", "cut short", [](std::string b) { return b.substr(0, 100); }, "size"},
      {"CT.dat", "ramp falls",
       [](std::string b) { return Poke16(b, RecordOffset(0) + kRecordRed + 20, 0); },
       "monotonic ramps"},
      {"CT.dat", "ramp all zero",
       [=](std::string b) {
         return b.replace(record1 + kRecordBlue, kRampBytes, kRampBytes, '\0');
       },
       "ramp ends"},
      {"CT.dat", "starts above 0",
       [](std::string b) { return Poke16(b, RecordOffset(2) + kRecordGreen, 9); }, "ramp ends"},
      {"CT.dat", "unknown name",
       [](std::string b) { return b.replace(RecordOffset(0), 4, "XXXX"); }, "names"},
      {"CT.dat", "second name differs",
       [](std::string b) { return b.replace(RecordOffset(0) + kRecordAltName, 1, "x"); }, "names"},
      {"CT.dat", "variant", [](std::string b) { return Poke16(b, kHeaderVariant, 7); }, "variant"},
      {"CT.dat", "data in an unused record",
       [](std::string b) {
         b.replace(RecordOffset(7), kNameSize, kNameSize, '\0');
         return b;
       },
       "unused records"},
      {"CT.dat", "no identifier",
       [](std::string b) { return b.replace(0, kPnpIdSize, kPnpIdSize, '\0'); }, "identifier"},
      {"gm_1.ini", "unknown section", [](std::string t) { return t + "[Extra]\r\nk=v\r\n"; },
       "sections"},
      {"gm_1.ini", "repeated section", [](std::string t) { return t + "[display]\r\nPNPID=B\r\n"; },
       "sections"},
      {"gm_1.ini", "unknown key",
       [](std::string t) { return Replace(t, "Updated=1", "Updated=1\r\nColour=red"); },
       "unknown keys"},
      {"gm_1.ini", "line without =",
       [](std::string t) { return Replace(t, "Updated=1", "Updated=1\r\nstray text"); },
       "unknown keys"},
      {"gm_1.ini", "repeated key",
       [](std::string t) { return Replace(t, "Updated=1", "Updated=1\r\nPNPID=Other"); },
       "duplicate keys"},
      {"gm_1.ini", "missing entry", [](std::string t) { return Replace(t, "Red[5]=", "Rot[5]="); },
       "missing keys"},
      {"gm_1.ini", "broken value",
       [](std::string t) { return Replace(t, "Green[7]=", "Green[7]=x"); }, "ramp values"},
      {"gm_1.ini", "value out of range",
       [](std::string t) { return Replace(t, "Blue[255]=", "Blue[255]=7"); }, "ramp values"},
      {"gm_1.ini", "lists differ",
       [](std::string t) {
         return Replace(t, "[GammaRamps]\r\nType[0]=sRGB (Default)",
                        "[GammaRamps]\r\nType[0]=Other");
       },
       "profile lists"},
      {"gm_1.ini", "unknown profile",
       [](std::string t) {
         return Replace(t, "[ColorProfileTypes]\r\nType[0]=sRGB (Default)",
                        "[ColorProfileTypes]\r\nType[0]=Other");
       },
       "names"},
      {"gm_1.ini", "gamut not a number",
       [](std::string t) { return Replace(t, "Rx= 0.6400", "Rx=abc"); }, "native gamut"},
      {"gm_1.ini", "gamut out of range",
       [](std::string t) { return Replace(t, "Wy= 0.3250", "Wy= 0.9"); }, "native gamut"},
      {"gm_1.ini", "no identifier",
       [](std::string t) { return Replace(t, "PNPID=LTX0042", "PNPID="); }, "identifier"},
      {"LCD_B.dat", "cut short", [](std::string b) { return b.substr(0, 700); }, "size"},
      {"LCD_B.dat", "no magic", [](std::string b) { return b.replace(0, 1, "x"); }, "magic"},
      {"LCD_B.dat", "checksum",
       [](std::string b) {
         return b.replace(kDatChecksum, 1, 1, static_cast<char>(b[kDatChecksum] + 1));
       },
       "checksum"},
      {"LCD_B.dat", "row count", [](std::string b) { return Poke16(b, kDatRowCount, 14); },
       "row count"},
      {"LCD_B.dat", "reserved byte", [](std::string b) { return b.replace(kDatReserved, 1, "r"); },
       "reserved bytes"},
      {"native.bin", "reserved byte",
       [](std::string b) { return b.replace(kBinReserved + 3, 1, "r"); }, "reserved bytes"},
      {"native.bin", "no identifier",
       [](std::string b) { return b.replace(kBinPanelId, 8, 8, '\0'); }, "identifier"},
      {"native.bin", "luminance falls",
       [](std::string b) {
         // Grey row 9 measured darker than row 8.
         const std::size_t y8 = RampRowOffset(kRampGrey, 8) + 8, y9 = y8 + kTripleSize;
         return b.replace(y9, 4, b.substr(y8, 4))
             .replace(y8, 4, b.substr(y8 + kTripleSize + kTripleSize, 4));
       },
       "monotonic luminance"},
      {"LCD_C.dat", "odd size", [](std::string b) { return b.substr(0, 100); }, "size"},
      {"LCD_C.dat", "huge value", [](std::string b) { return Poke16(b, 40, 5000); }, "value range"},
      {"panel.csv", "60 rows", [](std::string t) { return CsvLines(t, 0, 60); }, "rows"},
      {"panel.csv", "rows after the 61st", [](std::string t) { return t + CsvLines(t, 0, 1); },
       "rows"},
      {"panel.csv", "five fields", [](std::string t) { return Replace(t, "17,17,17,", "17,17,"); },
       "fields"},
      {"panel.csv", "not a number",
       [](std::string t) { return Replace(t, "34,34,34,0.", "34,34,34,x0."); }, "numbers"},
      {"panel.csv", "rows swapped",
       [](std::string t) {
         return CsvLines(t, 0, 16) + CsvLines(t, 31, 15) + CsvLines(t, 16, 15) +
                CsvLines(t, 46, 15);
       },
       "drive levels"},
      {"panel.csv", "x beyond 1",
       [](std::string t) { return Replace(t, "34,34,34,0.", "34,34,34,1."); }, "measured values"},
      {"lxCorrections.csv", "decimal value",
       [](std::string t) { return "1.5" + t.substr(t.find(',')); }, "values"},
      {"lxCorrections.csv", "17 lines", [](std::string t) { return CsvLines(t, 0, 17); },
       "value count"},
      {"lxCorrections.csv", "short line",
       [](std::string t) { return Replace(t, "\r\n", ",1\r\n"); }, "layout"},
  };
  TempFolder folder;
  lutorix_test::WriteEveryKindOfFile(folder);
  TempFolder bad;
  for (const Spoiled& c : cases) {
    SCOPED_TRACE(std::string(c.file) + ", " + c.what);
    WriteFile(bad / c.file, c.spoil(ReadFile(folder / c.file)));
    const Json doc = Inspect(failure, bad / c.file);
    const std::vector<std::string> failed = FailedChecks(doc);
    bool flagged = false;
    for (const std::string& f : failed)
      flagged =
          flagged || f.compare(0, std::string(c.check).size() + 1, std::string(c.check) + ":") == 0;
    EXPECT_TRUE(flagged) << "expected \"" << c.check
                         << "\" to fail; failed: " << Json(failed).dump();
    EXPECT_GT(doc["failed_checks"].get<int>(), 0);
  }
}

TEST(Inspect, RefusesWhatItCannotRead) {
  Failure failure;
  TempFolder folder;
  WriteFile(folder / "noise", std::string("\x07\x00\x01", 3));
  std::string text = "untouched";
  EXPECT_FALSE(InspectFile(failure, folder / "missing.csv", &text));
  EXPECT_EQ(failure.what, "cannot find file");
  EXPECT_FALSE(InspectFile(failure, folder.path(), &text));
  EXPECT_EQ(failure.what.rfind("cannot read file (", 0), 0u) << failure.what;
  EXPECT_FALSE(InspectFile(failure, folder / "noise", &text));
  EXPECT_EQ(failure.what, "not a file of a kind the program knows");
  // Larger than any file of the program's: not read whole.
  WriteFile(folder / "large.csv", "0,0,0,0.3,0.3,1\n" + std::string(1 << 20, '\n'));
  EXPECT_FALSE(InspectFile(failure, folder / "large.csv", &text));
  EXPECT_EQ(failure.what, "file too large to be one of the program's (over 1048576 bytes)");
  EXPECT_EQ(text, "untouched");
}

// A lot's summaries grow with the lot: one of many thousand panels is
// described from its start, with its whole size; another large file is not.
TEST(Inspect, ALargeLotSummaryIsStillTheLots) {
  Failure failure;
  TempFolder folder;
  const std::string row = "LTX0001,LTX0001.csv,sRGB (Default),pass,0.12,0.34\r\n";
  std::string csv = "panel,source,profile,verdict,white_delta_e,mean_grey_delta_e\r\n";
  while (csv.size() <= (3u << 20)) csv += row;
  WriteFile(folder / "lot.csv", csv);
  std::string text;
  ASSERT_TRUE(InspectFile(failure, folder / "lot.csv", &text)) << failure.what;
  const Json doc = Json::parse(text);
  EXPECT_EQ(doc["kind"], "lot summary CSV");
  EXPECT_EQ(doc["size"].get<std::size_t>(), csv.size());
  WriteFile(folder / "gm_1.ini", "[Display]\r\n" + std::string(2u << 20, ';') + "\r\n");
  EXPECT_FALSE(InspectFile(failure, folder / "gm_1.ini", &text));
  EXPECT_EQ(failure.what, "file too large to be one of the program's (over 1048576 bytes)");
}

}  // namespace
}  // namespace lutorix
