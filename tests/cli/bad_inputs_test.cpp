// Broken inputs of every reader, run through the built program: the exit
// code, the gist of the one-line message, and that a failed run creates and
// changes no file (an earlier good output stays byte for byte). The damaged
// files lie in tests/data/bad, made by make_bad_inputs.py there; inputs too
// large to keep, folders and odd command-line words are made here.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_test.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

std::string BadFile(const std::string& name) {
  return ReadFile(std::string(LUTORIX_TEST_DATA) + "/bad/" + name);
}

// Just over the largest text input the readers take (1 MiB), in lines a
// reader would otherwise skip.
std::string Oversized(const std::string& head) {
  std::string text = head;
  while (text.size() <= (1u << 20)) text += "; padding line of an oversized file\r\n";
  return text;
}

struct BadInput {
  const char* name;
  const char* fixture;  // a file of tests/data/bad, or null
  const char* placeAs;  // where the fixture goes in the run's folder
  void (*prepare)(const TempFolder&);  // further set-up, or null
  std::vector<std::string> args;
  int exitCode;
  const char* gist;                 // part of the error line; "" for a success
  std::vector<std::string> writes;  // the files a successful run writes
};

void MakeFolders(const TempFolder& dir) {
  for (const char* folder : {"src", "in", "out"}) fs::create_directory(dir / folder);
}
void FolderAsCsv(const TempFolder& dir) { fs::create_directory(dir / "in.csv"); }
void FolderAsCtDat(const TempFolder& dir) { fs::create_directories(dir / "in/CT.dat"); }
void FolderAsIni(const TempFolder& dir) { fs::create_directories(dir / "in/gm_1.ini"); }
void OversizedCsv(const TempFolder& dir) { WriteFile(dir / "in.csv", Oversized(SamplePanelCsv())); }
// Rows that never end: one line of 16 MiB and more, no line break in it.
void EndlessLineCsv(const TempFolder& dir) {
  WriteFile(dir / "in.csv", "0,0,0,0.3,0.3," + std::string((16u << 20) + 1, '1'));
}
void OversizedCorrections(const TempFolder& dir) {
  WriteFile(dir / "lxCorrections.csv", Oversized(SampleCorrectionsCsv()));
}
void OversizedIni(const TempFolder& dir) {
  MakeFolders(dir);
  WriteFile(dir / "in/gm_1.ini", Oversized("[NativeGamut]\r\nRx=0.64\r\n"));
}

const std::string kLongName(300, 'a');  // longer than any file name may be

const BadInput kBadInputs[] = {
    // The measurement CSV (-f, -x, -c, -a, -w, -u).
    {"TruncatedCsv", "measurement/truncated.csv", "in.csv", nullptr, {"-f", "in.csv"}, 2,
     "malformed measurement line 32 (expected 6 fields, found 2)", {}},
    {"ShortCsv", "measurement/short.csv", "in.csv", nullptr, {"-f", "in.csv", "out.ini"}, 2,
     "incomplete measurement file: 40 of 61 rows", {}},
    {"EmptyCsv", "measurement/empty.csv", "in.csv", nullptr, {"-c", "ID", "in.csv", "result"}, 2,
     "incomplete measurement file: 0 of 61 rows", {}},
    {"SevenFields", "measurement/seven-fields.csv", "in.csv", nullptr,
     {"-x", "ID", "in.csv", "result"}, 2, "line 5 (expected 6 fields, found 7)", {}},
    {"FiveFields", "measurement/five-fields.csv", "in.csv", nullptr,
     {"-w", "ID", "in.csv", "in.dat"}, 2, "line 9 (expected 6 fields, found 5)", {}},
    {"NanInCsv", "measurement/nan.csv", "in.csv", nullptr, {"-f", "in.csv"}, 2,
     "line 20 (Y is not a number)", {}},
    {"InfInCsv", "measurement/inf.csv", "in.csv", nullptr, {"-a", "ID", "in.csv", "result"}, 2,
     "line 33 (x is not a number)", {}},
    {"HugeInCsv", "measurement/huge.csv", "in.csv", nullptr, {"-u", "ID", "in.csv", "in.bin"}, 2,
     "line 50 (y is out of range)", {}},
    {"HeaderLine", "measurement/header.csv", "in.csv", nullptr, {"-f", "in.csv"}, 2,
     "line 1 (the file starts with a header line; remove it)", {}},
    {"BinaryJunkCsv", "measurement/binary-junk.csv", "in.csv", nullptr, {"-f", "in.csv"}, 2,
     "malformed measurement line 1", {}},
    // Measurements no panel gives; every mode that computes refuses them.
    {"XBeyondOne", "measurement/x-beyond-one.csv", "in.csv", nullptr, {"-f", "in.csv"}, 2,
     "implausible measurement, red level 4 (row 20): x 1.5, y 0.3286 lies outside the "
     "chromaticity diagram", {}},
    {"NegativeLuminance", "measurement/negative-luminance.csv", "in.csv", nullptr,
     {"-c", "ID", "in.csv", "result"}, 2,
     "red level 9 (row 25): luminance -5 cd/m2 is below zero by more than 0.1", {}},
    {"YZeroWithLight", "measurement/y-zero.csv", "in.csv", nullptr, {"-x", "ID", "in.csv", "x"}, 2,
     "green level 9 (row 40): y 0 is not above 0", {}},
    {"AllDark", "measurement/all-dark.csv", "in.csv", nullptr, {"-f", "in.csv", "out.ini"}, 2,
     "grey level 15 (row 16): the panel gives no light above its black", {}},
    {"GreyRedSwapped", "measurement/grey-red-swapped.csv", "in.csv", nullptr, {"-f", "in.csv"}, 2,
     "grey level 15 (row 16): x 0.6358, y 0.3346 lies 0.3302 outside the triangle", {}},
    {"GreyGreenSwapped", "measurement/grey-green-swapped.csv", "in.csv", nullptr,
     {"-a", "ID", "in.csv", "result"}, 2, "grey level 15 (row 16): x 0.3053, y 0.5888 lies", {}},
    {"GreyBlueSwapped", "measurement/grey-blue-swapped.csv", "in.csv", nullptr, {"-f", "in.csv"},
     2, "grey level 15 (row 16): x 0.1521, y 0.0615 lies", {}},
    {"RedGreenSwapped", "measurement/red-green-swapped.csv", "in.csv", nullptr, {"-f", "in.csv"},
     2, "red level 15 (row 31): red, green and blue at full drive do not stand counter-clockwise",
     {}},
    {"RedBlueSwapped", "measurement/red-blue-swapped.csv", "in.csv", nullptr, {"-f", "in.csv"}, 2,
     "do not stand counter-clockwise", {}},
    {"GreenBlueSwapped", "measurement/green-blue-swapped.csv", "in.csv", nullptr,
     {"-c", "ID", "in.csv", "result"}, 2, "do not stand counter-clockwise", {}},
    {"GreenReversed", "measurement/green-reversed.csv", "in.csv", nullptr, {"-f", "in.csv"}, 2,
     "green level 15 (row 46): no brighter than level 1", {}},
    {"GreyDoubled", "measurement/grey-doubled.csv", "in.csv", nullptr, {"-f", "in.csv"}, 2,
     "grey level 15 (row 16): 500.7 cd/m2 above black where red, green and blue at full drive "
     "give 249.6 together", {}},
    {"GreyOutsideGamut", "measurement/grey-outside-gamut.csv", "in.csv", nullptr, {"-f", "in.csv"},
     2, "grey level 15 (row 16): x 0.1, y 0.3174 lies", {}},
    // Plausible readings, but a calibration with a ramp at 0 throughout.
    {"GreyOnGamutEdge", "measurement/grey-on-edge.csv", "in.csv", nullptr,
     {"-c", "ID", "in.csv", "result"}, 3,
     "computation gave a constant ramp (0 at every input): sRGB Warm/Blue", {}},
    // The conversions carry measurements as they are.
    {"SwappedToDat", "measurement/red-green-swapped.csv", "in.csv", nullptr,
     {"-w", "ID", "in.csv", "in.dat"}, 0, "", {"in.dat", "LCD_C.dat"}},
    // Only the 61 rows are read, whatever follows them.
    {"OversizedCsv", nullptr, nullptr, OversizedCsv, {"-f", "in.csv"}, 0, "", {"gm_1.ini"}},
    {"NoLineEndsCsv", nullptr, nullptr, EndlessLineCsv, {"-f", "in.csv"}, 2,
     "malformed measurement line 1 (longer than 16384 bytes)", {}},
    {"FolderAsCsv", nullptr, nullptr, FolderAsCsv, {"-f", "in.csv"}, 2,
     "cannot read measurement file (it is a folder): in.csv", {}},
    // The corrections CSV beside it: no whole table of whole numbers.
    {"BinaryJunkCorrections", "corrections/binary-junk.csv", "lxCorrections.csv", nullptr,
     {"-f", "panel.csv"}, 2, "level-correction file is not a whole table", {}},
    {"NonDigitBeforeDigits", "corrections/digit-overflow.csv", "lxCorrections.csv", nullptr,
     {"-f", "panel.csv"}, 2, "level-correction file is not a whole table: 5 values in 1 line,", {}},
    {"OversizedCorrections", nullptr, nullptr, OversizedCorrections, {"-f", "panel.csv"}, 2,
     "level-correction file too large", {}},
    // DAT sources (-b, -d, -v).
    {"TextAsDat", "dat/text.dat", "src/LCD_B.dat", MakeFolders, {"-d", "src", "result"}, 2,
     "incomplete measurement file: row count", {}},
    {"TruncatedDat", "dat/truncated.dat", "src/LCD_B.dat", MakeFolders, {"-b", "src"}, 2,
     "truncated DAT measurement file: 500 of 753 bytes", {}},
    {"EmptyDat", "dat/empty.dat", "src/LCD_B.dat", MakeFolders,
     {"-v", "src/LCD_B.dat", "result"}, 2, "truncated DAT measurement file: 0 of 753 bytes", {}},
    {"NanInDat", "dat/nan.dat", "src/LCD_B.dat", MakeFolders, {"-d", "src", "result"}, 2,
     "white ramp row 7 Y is not a finite number", {}},
    {"InfInDat", "dat/inf.dat", "src/LCD_B.dat", MakeFolders, {"-b", "src", "out.ini"}, 2,
     "black x is not a finite number", {}},
    {"RowCountSixteen", "dat/row-count-16.dat", "src/LCD_B.dat", MakeFolders,
     {"-d", "src", "result"}, 2, "row count 16 (15 needed)", {}},
    {"LineBreakInDatId", "dat/control-id.dat", "src/LCD_B.dat", MakeFolders, {"-b", "src"}, 2,
     "the panel identifier holds a control character", {}},
    {"SwappedInDat", "dat/red-green-swapped.dat", "src/LCD_B.dat", MakeFolders,
     {"-d", "src", "result"}, 2,
     "red level 15: red, green and blue at full drive do not stand counter-clockwise on the xy "
     "diagram (blocks out of order)", {}},
    {"SwappedInDatToIni", "dat/red-green-swapped.dat", "src/LCD_B.dat", MakeFolders,
     {"-b", "src", "out.ini"}, 2, "do not stand counter-clockwise", {}},
    // BIN sources (-z, -q).
    {"NanInBin", "bin/nan.bin", "src/native.bin", MakeFolders, {"-z", "src", "result"}, 2,
     "green ramp row 3 x is not a finite number", {}},
    {"NanInBinDump", "bin/nan.bin", "src/native.bin", MakeFolders,
     {"-q", "src/native.bin", "out.csv"}, 2, "green ramp row 3 x is not a finite number", {}},
    {"TextAsBin", "bin/text.bin", "src/native.bin", MakeFolders, {"-z", "src", "result"}, 2,
     "incomplete measurement file: row count", {}},
    {"TruncatedBinDump", "bin/truncated.bin", "src/native.bin", MakeFolders,
     {"-q", "src/native.bin", "out.csv"}, 2, "truncated BIN measurement file: 700 of 769 bytes",
     {}},
    {"NoBinInFolder", nullptr, nullptr, MakeFolders, {"-q", "src", "out.csv"}, 2,
     "no BIN measurement file found", {}},
    // CT.dat given to -k.
    {"ShortCtDat", "ctdat/short.dat", "in/CT.dat", MakeFolders, {"-k", "in/CT.dat", "out.ini"}, 2,
     "CT.dat file is not 18342 bytes long", {}},
    {"NanInCtDatGamut", "ctdat/nan-gamut.dat", "in/CT.dat", MakeFolders,
     {"-k", "in/CT.dat", "out.ini"}, 2, "a native gamut value is not a finite number", {}},
    {"InfInCtDatMatrix", "ctdat/inf-matrix.dat", "in/CT.dat", MakeFolders,
     {"-k", "in/CT.dat", "out.ini"}, 2, "a matrix value of profile 3 is not a finite number", {}},
    {"LineBreakInCtDatId", "ctdat/control-id.dat", "in/CT.dat", MakeFolders,
     {"-k", "in/CT.dat", "out.ini"}, 2, "the panel identifier holds a control character", {}},
    {"FolderAsCtDat", nullptr, nullptr, FolderAsCtDat, {"-k", "in/CT.dat", "out.ini"}, 2,
     "CT.dat input is not a regular file", {}},
    // gm_1.ini given to -r: a file that would leave what it lacks to the
    // reader's defaults is refused.
    {"BinaryJunkIni", "ini/binary-junk.ini", "in/gm_1.ini", MakeFolders, {"-r", "in/gm_1.ini"}, 2,
     "gm_1.ini: no [Display] section: in/gm_1.ini", {}},
    {"GamutOnlyIni", "ini/huge-gamut.ini", "in/gm_1.ini", MakeFolders, {"-r", "in/gm_1.ini"}, 2,
     "gm_1.ini: no [Display] section", {}},
    {"OversizedIni", nullptr, nullptr, OversizedIni, {"-r", "in/gm_1.ini"}, 2, "INI file too large",
     {}},
    {"FolderAsIni", nullptr, nullptr, FolderAsIni, {"-r", "in/gm_1.ini"}, 2,
     "cannot read INI file", {}},
    // Command-line words.
    {"LongInputPath", nullptr, nullptr, nullptr, {"-f", kLongName + ".csv"}, 2,
     "measurement file not found", {}},
    {"LongOutputPath", nullptr, nullptr, MakeFolders, {"-f", "panel.csv", "out/" + kLongName + ".ini"},
     4, "cannot write gm_1.ini", {}},
    {"LineBreakInPath", nullptr, nullptr, nullptr, {"-f", "no\nsuch.csv"}, 2,
     "measurement file not found: no?such.csv", {}},
    {"LineBreakInId", nullptr, nullptr, nullptr, {"-c", "AB\nCD", "panel.csv", "result"}, 2,
     "the panel identifier holds a control character: AB?CD", {}},
    // An identifier longer than its fields is cut to them (49 characters in
    // CT.dat, 8 in a DAT file).
    {"LongId", nullptr, nullptr, nullptr, {"-c", std::string(5000, 'I'), "panel.csv", "result"}, 0,
     "", {"CT.dat", "gm_1.ini"}},
};

// Test names show the case's name rather than its bytes.
void PrintTo(const BadInput& c, std::ostream* os) { *os << c.name; }

// Earlier outputs at every place a mode writes to: a failed run must leave
// them as they are.
void PlaceEarlierFiles(const TempFolder& dir) {
  WriteFile(dir / "panel.csv", SamplePanelCsv());
  for (const char* name : {"gm_1.ini", "out.ini", "out.csv", "in.dat", "in.bin", "LCD_C.dat"}) {
    WriteFile(dir / name, std::string("earlier ") + name + "\r\n");
  }
  WriteFile(dir / "CT.dat", std::string(18342, '\x5A'));
}

class BadInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadInputTest, ExitCodeMessageAndFiles) {
  const BadInput& c = GetParam();
  TempFolder dir;
  PlaceEarlierFiles(dir);
  if (c.prepare) c.prepare(dir);
  if (c.fixture) {
    const std::string bytes = BadFile(c.fixture);
    ASSERT_TRUE(!bytes.empty() || std::string(c.fixture).find("empty") != std::string::npos)
        << "missing fixture " << c.fixture;
    WriteFile(dir / c.placeAs, bytes);
  }
  const auto before = FolderSnapshot(dir.path());

  const RunResult r = RunLutorix(c.args, dir.path());
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_EQ(r.out, "");
  if (c.exitCode == 0) {
    EXPECT_EQ(r.err, "");
  } else {
    EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
    EXPECT_NE(r.err.find(c.gist), std::string::npos) << r.err;
  }

  // Only the files a successful run writes differ; nothing else is created,
  // changed or removed (no temporary file is left behind either).
  auto after = FolderSnapshot(dir.path());
  for (const std::string& name : c.writes) {
    ASSERT_TRUE(after.count(name)) << name << " not written";
    EXPECT_NE(after[name], before.count(name) ? before.at(name) : "") << name << " unchanged";
    after[name] = before.count(name) ? before.at(name) : "";
    if (!before.count(name)) after.erase(name);
  }
  EXPECT_EQ(after, before);
}

std::string CaseName(const ::testing::TestParamInfo<BadInput>& param) {
  return param.param.name;
}

INSTANTIATE_TEST_SUITE_P(EveryReader, BadInputTest, ::testing::ValuesIn(kBadInputs), CaseName);

}  // namespace
}  // namespace lutorix_test
