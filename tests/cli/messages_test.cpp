// Common mistakes and the one-line message that names each, with its fix:
// spreadsheet dialects of the measurement CSV, swapped words, a file of the
// wrong kind for a binary mode, an unknown profile name, and the system's
// reason for a failed write.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "cli/cli_test.h"

namespace lutorix_test {
namespace {

namespace fs = std::filesystem;

std::string Replaced(std::string text, char from, char to) {
  for (char& c : text) {
    if (c == from) c = to;
  }
  return text;
}

// ASCII text as UTF-16 little-endian with its byte-order mark.
std::string Utf16(const std::string& text) {
  std::string out = "\xFF\xFE";
  for (char c : text) {
    out += c;
    out += '\0';
  }
  return out;
}

void HeaderLine(const TempFolder& dir) {
  WriteFile(dir / "in.csv", "R,G,B,x,y,Y\r\n" + SamplePanelCsv());
}
void MarkAndHeader(const TempFolder& dir) {
  WriteFile(dir / "in.csv", "\xEF\xBB\xBFR,G,B,x,y,Y\r\n" + SamplePanelCsv());
}
void MarkOnly(const TempFolder& dir) {
  WriteFile(dir / "in.csv", "\xEF\xBB\xBF" + SamplePanelCsv());
}
void Semicolons(const TempFolder& dir) {
  WriteFile(dir / "in.csv", Replaced(SamplePanelCsv(), ',', ';'));
}
void SemicolonsAndDecimalCommas(const TempFolder& dir) {
  WriteFile(dir / "in.csv", Replaced(Replaced(SamplePanelCsv(), ',', ';'), '.', ','));
}
void DecimalCommas(const TempFolder& dir) {
  WriteFile(dir / "in.csv", Replaced(SamplePanelCsv(), '.', ','));
}
void Tabs(const TempFolder& dir) {
  WriteFile(dir / "in.csv", Replaced(SamplePanelCsv(), ',', '\t'));
}
void Utf16Csv(const TempFolder& dir) { WriteFile(dir / "in.csv", Utf16(SamplePanelCsv())); }
// Old Mac text: every line ends in CR alone.
std::string CrOnly(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != '\n') out += c;
  }
  return out;
}
void CrOnlyCsv(const TempFolder& dir) { WriteFile(dir / "in.csv", CrOnly(SamplePanelCsv())); }
// Every field in quotes, "0.3127", as some spreadsheets save.
void QuotedCsv(const TempFolder& dir) {
  std::string out = "\"";
  for (char c : SamplePanelCsv()) {
    switch (c) {
      case ',':
        out += "\",\"";
        break;
      case '\r':
        out += "\"\r";
        break;
      case '\n':
        out += "\n\"";
        break;
      default:
        out += c;
    }
  }
  out.pop_back();  // the quote opening no field after the last line
  WriteFile(dir / "in.csv", out);
}
// A seventh column of notes from the third row on.
void NotesColumn(const TempFolder& dir) {
  std::string out;
  int line = 1;
  for (char c : SamplePanelCsv()) {
    if (c == '\r' && line++ >= 3) out += ",checked";
    out += c;
  }
  WriteFile(dir / "in.csv", out);
}
void IniAsCsv(const TempFolder& dir) {
  WriteFile(dir / "in.csv", "[NativeGamut]\r\nRx= 0.6358\r\nRy= 0.3346\r\n");
}
void CrOnlyCorrections(const TempFolder& dir) {
  WriteFile(dir / "lxCorrections.csv", CrOnly(SampleCorrectionsCsv()));
}
void SourceFolder(const TempFolder& dir) { fs::create_directory(dir / "src"); }
void SemicolonCorrections(const TempFolder& dir) {
  WriteFile(dir / "lxCorrections.csv", Replaced(SampleCorrectionsCsv(), ',', ';'));
}
void HeaderedCorrections(const TempFolder& dir) {
  WriteFile(dir / "lxCorrections.csv", "a,b,c,d,e,f,g,h\r\n" + SampleCorrectionsCsv());
}
void Utf16Corrections(const TempFolder& dir) {
  WriteFile(dir / "lxCorrections.csv", Utf16(SampleCorrectionsCsv()));
}

struct MessageCase {
  const char* name;
  void (*prepare)(const TempFolder&);   // or null; panel.csv is always there
  std::vector<std::string> earlierRun;  // a run that makes an input, or empty
  std::vector<std::string> args;
  int exitCode;
  const char* gist;  // part of the error line; "" for a success
};

const MessageCase kCases[] = {
    // Spreadsheet dialects of the measurement CSV.
    {"HeaderLine",
     HeaderLine,
     {},
     {"-f", "in.csv"},
     2,
     "line 1 (the file starts with a header line; remove it)"},
    {"HeaderAfterByteOrderMark",
     MarkAndHeader,
     {},
     {"-c", "ID", "in.csv", "out"},
     2,
     "the file starts with a header line; remove it"},
    // A UTF-8 byte-order mark is taken as before: it lies in the R column.
    {"ByteOrderMarkAlone", MarkOnly, {}, {"-f", "in.csv"}, 0, ""},
    {"Semicolons",
     Semicolons,
     {},
     {"-f", "in.csv"},
     2,
     "fields are separated by semicolons; save the file with commas"},
    {"SemicolonsAndDecimalCommas",
     SemicolonsAndDecimalCommas,
     {},
     {"-w", "ID", "in.csv", "o.dat"},
     2,
     "fields are separated by semicolons; save the file with commas between fields and points"},
    {"DecimalCommas",
     DecimalCommas,
     {},
     {"-x", "ID", "in.csv", "out"},
     2,
     "expected 6 fields, found 9: decimal commas? write numbers with a point"},
    {"Tabs", Tabs, {}, {"-f", "in.csv"}, 2, "fields are separated by tabs"},
    {"Utf16", Utf16Csv, {}, {"-f", "in.csv"}, 2, "the file is UTF-16 text; save it as UTF-8"},
    {"CrOnlyLineEnds",
     CrOnlyCsv,
     {},
     {"-f", "in.csv"},
     2,
     "line 1 (lines end in CR alone, as in old Mac text; save the file with CR LF or LF line "
     "ends)"},
    {"QuotedFields",
     QuotedCsv,
     {},
     {"-c", "ID", "in.csv", "out"},
     2,
     "line 1 (fields are in quotes; save the file with no quotes around fields: 0.3127, not "
     "\"0.3127\")"},
    {"SeventhTextColumn",
     NotesColumn,
     {},
     {"-f", "in.csv"},
     2,
     "line 3 (expected 6 fields, found 7: column 7 holds text, \"checked\"; save the file with "
     "the six columns R,G,B,x,y,Y only)"},
    {"IniGivenAsCsv",
     IniAsCsv,
     {},
     {"-x", "ID", "in.csv", "out"},
     2,
     "line 1 (the file is INI text, a gm_1.ini perhaps, not comma-separated values; give the CSV "
     "file)"},
    // The same dialects in the corrections file beside it, which would
    // otherwise read as no corrections.
    {"CorrectionsWithSemicolons",
     SemicolonCorrections,
     {},
     {"-f", "panel.csv"},
     2,
     "level-correction file not read (fields are separated by semicolons; save the file with "
     "commas between fields and points in numbers): lxCorrections.csv"},
    {"CorrectionsWithHeader",
     HeaderedCorrections,
     {},
     {"-c", "ID", "panel.csv", "out"},
     2,
     "level-correction file not read (the file starts with a header line; remove it)"},
    {"CorrectionsInUtf16",
     Utf16Corrections,
     {},
     {"-u", "ID", "panel.csv", "o.bin"},
     2,
     "level-correction file not read (the file is UTF-16 text"},
    {"CorrectionsWithCrOnlyLineEnds",
     CrOnlyCorrections,
     {},
     {"-f", "panel.csv"},
     2,
     "level-correction file not read (lines end in CR alone"},
    // A gm_1.ini where -k wants a CT.dat: -r is the conversion that way.
    {"IniGivenToK",
     nullptr,
     {"-c", "ID", "panel.csv", "cal/x"},
     {"-k", "cal/gm_1.ini", "o.ini"},
     2,
     "CT.dat file expected, found INI text (a gm_1.ini? -r converts a gm_1.ini to CT.dat): "
     "cal/gm_1.ini"},
    // Swapped identifier and measurement file.
    {"SwappedIdAndCsv",
     nullptr,
     {},
     {"-c", "panel.csv", "LTX0001", "out"},
     2,
     "measurement file not found (panel.csv is a file: identifier and measurement file swapped? "
     "use -c ID CSV OUT): LTX0001"},
    {"SwappedForDat",
     nullptr,
     {},
     {"-w", "panel.csv", "LTX0001", "o.dat"},
     2,
     "swapped? use -w ID CSV OUT"},
    {"SwappedForRefine",
     nullptr,
     {},
     {"--refine", "panel.csv", "LTX0001", "out"},
     2,
     "swapped? use --refine ID CSV OUT): LTX0001"},
    {"MissingIniSaysWhy",
     nullptr,
     {},
     {"-r", "nosuch/gm_1.ini"},
     2,
     "cannot read INI file ("},
    {"MissingCsvNoSwap",
     nullptr,
     {},
     {"-c", "LTX0001", "nothere.csv", "out"},
     2,
     "measurement file not found: nothere.csv"},
    // A binary mode given a file that is not of its kind: the template is
    // still delivered, and the message says what the mode reads.
    {"DatModeGivenCsv",
     nullptr,
     {},
     {"-b", "panel.csv"},
     2,
     "panel.csv is a file but not a .dat file: -b reads LCD_B.dat or LCD_A.dat in a folder, or a "
     "file whose name contains .dat; wrote the built-in reference calibration: gm_1.ini"},
    {"DatToCtDatGivenCsv",
     nullptr,
     {},
     {"-d", "panel.csv", "o"},
     2,
     "not a .dat file: -d reads LCD_B.dat or LCD_A.dat"},
    {"CorrectedGivenCsv",
     nullptr,
     {},
     {"-V", "panel.csv", "o"},
     2,
     "not a .dat file: -V reads LCD_B.dat"},
    {"BinModeGivenDat",
     nullptr,
     {},
     {"-z", "panel.csv", "o"},
     2,
     "not a .bin file: -z reads native.bin or backup.bin in a folder"},
    {"DumpGivenCsv",
     nullptr,
     {},
     {"-q", "panel.csv", "o.csv"},
     2,
     "not a .bin file: -q reads native.bin"},
    {"EmptySourceFolder",
     SourceFolder,
     {},
     {"-b", "src"},
     2,
     "no measurement file found in src; wrote the built-in reference calibration"},
    // An unknown profile name lists the calibration's names.
    {"UnknownProfile",
     nullptr,
     {"-c", "ID", "panel.csv", "cal/x"},
     {"--export-cal", "cal/CT.dat", "sRGB Default", "o.cal"},
     2,
     "(its profiles: \"sRGB (Default)\", \"sRGB Cool\", \"sRGB Warm\", \"Rec.709\", \"Full\", "
     "\"sRGB 5600k\", \"sRGB 4700k\", \"sRGB 4400k\"): sRGB Default"},
    // The system's reason for a failed write, and no doubled separator.
    {"MissingOutputFolder",
     nullptr,
     {},
     {"-c", "ID", "panel.csv", "nosuch/dir/x"},
     4,
     "cannot write CT.dat ("},
    {"FolderWithTrailingSeparator",
     nullptr,
     {},
     {"-f", "panel.csv", "nosuch/"},
     4,
     "cannot write gm_1.ini ("},
    {"DoubledSeparator",
     nullptr,
     {},
     {"-x", "ID", "panel.csv", "nosuch//x"},
     4,
     "cannot write CT.dat ("},
};

void PrintTo(const MessageCase& c, std::ostream* os) { *os << c.name; }

class MessageTest : public ::testing::TestWithParam<MessageCase> {};

TEST_P(MessageTest, ExitCodeAndGist) {
  const MessageCase& c = GetParam();
  TempFolder dir;
  WriteFile(dir / "panel.csv", SamplePanelCsv());
  if (c.prepare) c.prepare(dir);
  if (!c.earlierRun.empty()) {
    fs::create_directory(dir / "cal");
    ASSERT_EQ(RunLutorix(c.earlierRun, dir.path()).exitCode, 0);
  }
  const RunResult r = RunLutorix(c.args, dir.path());
  EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
  EXPECT_EQ(r.out, "");
  if (c.exitCode == 0) {
    EXPECT_EQ(r.err, "");
    return;
  }
  EXPECT_TRUE(IsOneErrorLine(r.err)) << r.err;
  EXPECT_NE(r.err.find(c.gist), std::string::npos) << r.err;
  EXPECT_EQ(r.err.find("//"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(CommonMistakes, MessageTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<MessageCase>& p) {
                           return std::string(p.param.name);
                         });

}  // namespace
}  // namespace lutorix_test
