#include "cgats/cgats_text.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

#include "cgats/cgats_test_support.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using lutorix_test::Replace;
using lutorix_test::ReplaceAll;

// A .ti3 as dispread writes it (keywords undeclared, a blank after the last
// field name, values of 6 significant digits), shortened to three sets.
const char kDispreadTi3[] =
    "CTI3   \n"
    "\n"
    "DESCRIPTOR \"Argyll Calibration Target chart information 3\"\n"
    "ORIGINATOR \"Argyll dispread\"\n"
    "CREATED \"Fri Dec 18 13:50:08 2026\"\n"
    "DEVICE_CLASS \"DISPLAY\"\n"
    "COLOR_REP \"RGB_XYZ\"\n"
    "LUMINANCE_XYZ_CDM2 \"116.395820 120.397918 143.305986\"\n"
    "NORMALIZED_TO_Y_100 \"YES\"\n"
    "\n"
    "NUMBER_OF_FIELDS 7\n"
    "BEGIN_DATA_FORMAT\n"
    "SAMPLE_ID RGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z \n"
    "END_DATA_FORMAT\n"
    "\n"
    "NUMBER_OF_SETS 3\n"
    "BEGIN_DATA\n"
    "1 0.00000 0.00000 0.00000 -0.0134696 -0.00194495 0.00989811 \n"
    "2 6.6667 6.6667 6.6667 0.240324 0.261292 0.312221 \n"
    "3 100 100 100 96.6751 100 119.026 \n"
    "END_DATA\n";

std::string WithCrLf(const std::string& text) {
  std::string out;
  for (const char c : text) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

CgatsDocument Parse(const std::string& text) {
  CgatsDocument document;
  Failure fault;
  EXPECT_TRUE(ParseCgatsText(fault, text, &document)) << fault.what;
  return document;
}

TEST(CgatsText, ReadsWhatDispreadWrites) {
  const CgatsDocument d = Parse(kDispreadTi3);
  ASSERT_EQ(d.tables.size(), 1u);
  const CgatsTable& t = d.tables[0];
  EXPECT_EQ(t.identifier, "CTI3");
  ASSERT_NE(t.Keyword("LUMINANCE_XYZ_CDM2"), nullptr);
  EXPECT_EQ(t.Keyword("LUMINANCE_XYZ_CDM2")->value, "116.395820 120.397918 143.305986");
  EXPECT_EQ(t.Keyword("LUMINANCE_XYZ_CDM2")->line, 8);
  EXPECT_EQ(t.Keyword("DESCRIPTOR")->value, "Argyll Calibration Target chart information 3");
  EXPECT_EQ(t.fields.size(), 7u);
  EXPECT_EQ(t.Field("XYZ_Y"), 5);
  EXPECT_EQ(t.Field("XYZ_W"), -1);
  ASSERT_EQ(t.SetCount(), 3u);
  EXPECT_EQ(t.SetLine(1), 19);
  EXPECT_EQ(t.Value(0, 4), "-0.0134696");
  EXPECT_EQ(t.Value(2, 6), "119.026");
}

// What real writers vary in, and what a user's editor does to a file: each
// reads as the plain file does.
struct Variant {
  const char* name;
  std::string text;
};

void PrintTo(const Variant& v, std::ostream* os) { *os << v.name; }

class CgatsVariants : public ::testing::TestWithParam<Variant> {};

TEST_P(CgatsVariants, ReadAsThePlainFile) {
  const CgatsDocument plain = Parse(kDispreadTi3);
  const CgatsDocument d = Parse(GetParam().text);
  ASSERT_EQ(d.tables.size(), 1u);
  const CgatsTable& a = plain.tables[0];
  const CgatsTable& b = d.tables[0];
  EXPECT_EQ(b.identifier, a.identifier);
  EXPECT_EQ(b.fields, a.fields);
  ASSERT_EQ(b.SetCount(), a.SetCount());
  for (std::size_t s = 0; s < a.SetCount(); ++s) {
    for (std::size_t f = 0; f < a.fields.size(); ++f) EXPECT_EQ(b.Value(s, f), a.Value(s, f));
  }
  for (const char* name : {"DEVICE_CLASS", "LUMINANCE_XYZ_CDM2", "NORMALIZED_TO_Y_100"}) {
    ASSERT_NE(b.Keyword(name), nullptr) << name;
    EXPECT_EQ(b.Keyword(name)->value, a.Keyword(name)->value) << name;
  }
}

const Variant kVariants[] = {
    {"CrLf", WithCrLf(kDispreadTi3)},
    {"ByteOrderMark", "\xEF\xBB\xBF" + std::string(kDispreadTi3)},
    {"NoFinalLineBreak", std::string(kDispreadTi3, sizeof kDispreadTi3 - 2)},
    {"Comments", Replace(Replace(kDispreadTi3, "CTI3   \n", "# made by hand\nCTI3 # the identifier\n"),
                         "END_DATA\n", "# the end\nEND_DATA # done\n")},
    {"DeclaredKeywords",
     Replace(kDispreadTi3, "DEVICE_CLASS", "KEYWORD \"DEVICE_CLASS\"\nDEVICE_CLASS")},
    {"Tabs", Replace(kDispreadTi3, "2 6.6667 6.6667", "2\t6.6667\t6.6667")},
    {"NoCounts", Replace(Replace(kDispreadTi3, "NUMBER_OF_FIELDS 7\n", ""), "NUMBER_OF_SETS 3\n", "")},
    {"FormatOnOneLine",
     Replace(kDispreadTi3, "BEGIN_DATA_FORMAT\nSAMPLE_ID RGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z \nEND_DATA_FORMAT",
             "BEGIN_DATA_FORMAT SAMPLE_ID RGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z END_DATA_FORMAT")},
    {"UnquotedValues", Replace(kDispreadTi3, "\"DISPLAY\"", "DISPLAY")},
};

INSTANTIATE_TEST_SUITE_P(Writers, CgatsVariants, ::testing::ValuesIn(kVariants),
                         [](const ::testing::TestParamInfo<Variant>& p) { return p.param.name; });

TEST(CgatsText, ASecondTableFollows) {
  // dispread -k adds the calibration it loaded as a second table.
  const CgatsDocument d = Parse(std::string(kDispreadTi3) +
                                "CAL\n\nDEVICE_CLASS \"DISPLAY\"\nNUMBER_OF_FIELDS 2\nBEGIN_DATA_FORMAT\n"
                                "RGB_I RGB_R\nEND_DATA_FORMAT\nNUMBER_OF_SETS 2\nBEGIN_DATA\n0 0\n1 1\nEND_DATA\n");
  ASSERT_EQ(d.tables.size(), 2u);
  EXPECT_EQ(d.tables[1].identifier, "CAL");
  EXPECT_EQ(d.tables[1].line, 22);
  EXPECT_EQ(d.tables[1].Value(1, 1), "1");
  // Without an identifier of its own a table takes the one before it.
  const CgatsDocument e = Parse(std::string(kDispreadTi3) +
                                "DESCRIPTOR \"more\"\nBEGIN_DATA_FORMAT\nA\nEND_DATA_FORMAT\nBEGIN_DATA\n1\nEND_DATA\n");
  ASSERT_EQ(e.tables.size(), 2u);
  EXPECT_EQ(e.tables[1].identifier, "CTI3");
}

// Every malformed file is refused with the line and the fault.
struct Malformed {
  const char* name;
  std::string text;
  const char* fault;
};

void PrintTo(const Malformed& m, std::ostream* os) { *os << m.name; }

class CgatsMalformed : public ::testing::TestWithParam<Malformed> {};

TEST_P(CgatsMalformed, RefusedWithLineAndFault) {
  CgatsDocument d;
  Failure fault;
  EXPECT_FALSE(ParseCgatsText(fault, GetParam().text, &d));
  EXPECT_EQ(fault.what, GetParam().fault);
}

const std::string kData(kDispreadTi3);

const Malformed kMalformed[] = {
    {"Empty", "", "malformed CGATS line 1 (the file holds no CGATS table)"},
    {"OnlyComments", "# nothing\n\n", "malformed CGATS line 2 (the file holds no CGATS table)"},
    {"CsvText", "0,0,0,0.2650,0.2700,0.2500\n",
     "malformed CGATS line 1 (expected the file's identifier (such as CTI3 or CTI1) alone on its first "
     "line, found '0,0,0,0.2650,0.2700,0.2500')"},
    {"NoIdentifier", kData.substr(8),
     "malformed CGATS line 2 (expected the file's identifier (such as CTI3 or CTI1) alone on its first "
     "line, found 'DESCRIPTOR \"Argyll Calibration Target ch...')"},
    {"TruncatedInData", kData.substr(0, kData.find("3 100 100")),
     "malformed CGATS line 19 (the file ends inside the data (no END_DATA): is it cut short?)"},
    {"TruncatedInHeader", kData.substr(0, kData.find("NUMBER_OF_FIELDS")),
     "malformed CGATS line 10 (the file ends before the table's data (BEGIN_DATA))"},
    {"TruncatedInFormat", kData.substr(0, kData.find("END_DATA_FORMAT")),
     "malformed CGATS line 13 (the file ends inside the data format (no END_DATA_FORMAT))"},
    {"ValueMissing", Replace(kData, "2 6.6667 6.6667 6.6667", "2 6.6667 6.6667"),
     "malformed CGATS line 19 (expected 7 values, one for each field, found 6)"},
    {"ValueTooMany", Replace(kData, "3 100 100 100", "3 100 100 100 100"),
     "malformed CGATS line 20 (expected 7 values, one for each field, found 8)"},
    {"SetCountWrong", Replace(kData, "NUMBER_OF_SETS 3", "NUMBER_OF_SETS 61"),
     "malformed CGATS line 21 (NUMBER_OF_SETS is 61, the table holds 3 sets)"},
    {"FieldCountWrong", Replace(kData, "NUMBER_OF_FIELDS 7", "NUMBER_OF_FIELDS 6"),
     "malformed CGATS line 17 (NUMBER_OF_FIELDS is 6, the data format names 7 fields)"},
    {"SetCountNoNumber", Replace(kData, "NUMBER_OF_SETS 3", "NUMBER_OF_SETS three"),
     "malformed CGATS line 16 (NUMBER_OF_SETS needs a whole number, found 'three')"},
    {"FieldTwice", Replace(kData, "XYZ_Z \n", "XYZ_X \n"), "malformed CGATS line 13 (field 'XYZ_X' named twice)"},
    {"OpenQuote", Replace(kData, "\"DISPLAY\"", "\"DISPLAY"),
     "malformed CGATS line 6 (a quoted value has no closing quote)"},
    {"KeywordWithoutValue", Replace(kData, "DEVICE_CLASS \"DISPLAY\"", "DEVICE_CLASS"),
     "malformed CGATS line 6 (keyword 'DEVICE_CLASS' has no value)"},
    {"DataBeforeBegin", Replace(kData, "NUMBER_OF_SETS 3\nBEGIN_DATA\n", "NUMBER_OF_SETS 3\n"),
     "malformed CGATS line 17 (expected a keyword, found '1' (data before BEGIN_DATA, or a line of another "
     "format?))"},
    {"DataWithoutFormat",
     Replace(kData, "BEGIN_DATA_FORMAT\nSAMPLE_ID RGB_R RGB_G RGB_B XYZ_X XYZ_Y XYZ_Z \nEND_DATA_FORMAT\n", ""),
     "malformed CGATS line 14 (BEGIN_DATA before the data format (BEGIN_DATA_FORMAT ... END_DATA_FORMAT))"},
    {"StrayEnd", Replace(kData, "NUMBER_OF_SETS 3\n", "END_DATA\n"),
     "malformed CGATS line 16 (END_DATA without its BEGIN)"},
    {"ControlCharacter", Replace(kData, "Argyll dispread", std::string("Argyll\x01 dispread")),
     "malformed CGATS line 4 (a control character (byte 0x01): not a text file)"},
    {"Utf16", std::string("\xFF\xFE", 2) + "C\0T\0I\0", 
     "malformed CGATS line 1 (the file is UTF-16 text; save it as UTF-8 or ASCII text)"},
    {"OldMacLineEnds", ReplaceAll(kData, "\n", "\r"),
     "malformed CGATS line 1 (a carriage return without a line feed: save the file with LF or CR LF line "
     "ends)"},
    {"OneLongLine", "CTI3\n" + std::string(kMaxCgatsLineBytes + 1, 'x'),
     "malformed CGATS line 2 (longer than 65536 bytes)"},
};

INSTANTIATE_TEST_SUITE_P(Files, CgatsMalformed, ::testing::ValuesIn(kMalformed),
                         [](const ::testing::TestParamInfo<Malformed>& p) { return p.param.name; });

TEST(CgatsText, FaultsWithinAPieceOrAcrossPiecesAlike) {
  // The file read in pieces of any size: a line cut between two pieces, a CR
  // at the end of one and its LF at the start of the next.
  const std::string text = WithCrLf(kDispreadTi3);
  for (const std::size_t size : {1u, 2u, 7u, 64u}) {
    CgatsParser parser;
    for (std::size_t at = 0; at < text.size(); at += size) {
      ASSERT_TRUE(parser.Feed(std::string_view(text).substr(at, size))) << parser.Fault();
    }
    ASSERT_TRUE(parser.Finish()) << parser.Fault();
    EXPECT_EQ(parser.Document().tables[0].Value(2, 6), "119.026");
  }
}

TEST(CgatsText, MemoryStaysBoundedWhateverTheFile) {
  // Many short sets: refused once the tables would hold more than the bound,
  // long before the text is read through.
  std::string text = "CTI3\nBEGIN_DATA_FORMAT\nA B\nEND_DATA_FORMAT\nBEGIN_DATA\n";
  const std::size_t sets = kMaxCgatsTextBytes / 14 + 10;  // 2 values of 1 byte, 4-byte ends, the set's line
  text.reserve(text.size() + 4 * sets);
  for (std::size_t i = 0; i < sets; ++i) text += "1 2\n";
  CgatsDocument d;
  Failure fault;
  EXPECT_FALSE(ParseCgatsText(fault, text, &d));
  EXPECT_NE(fault.what.find("(the tables hold more than 16777216 bytes)"), std::string::npos)
      << fault.what;
  // Keyword lines count with what holds them.
  std::string keywords = "CTI3\n";
  for (std::size_t i = 0; i < kMaxCgatsTextBytes / 98 + 10; ++i) keywords += "K 1\n";
  EXPECT_FALSE(ParseCgatsText(fault, keywords, &d));
  EXPECT_NE(fault.what.find("(the tables hold more than"), std::string::npos) << fault.what;
}

TEST(CgatsText, FileReadFromDisk) {
  lutorix_test::TempFolder dir;
  lutorix_test::WriteFile(dir / "m.ti3", WithCrLf(kDispreadTi3));
  CgatsDocument d;
  Failure failure;
  ASSERT_TRUE(ReadCgatsFile(failure, dir / "m.ti3", &d)) << failure.what;
  EXPECT_EQ(d.tables[0].SetCount(), 3u);
  EXPECT_EQ(CgatsIdentifierOf(dir / "m.ti3"), "CTI3");
  // Refused by its size alone, before anything is read.
  lutorix_test::WriteFile(dir / "huge.ti3", "CTI3\n");
  std::filesystem::resize_file(dir / "huge.ti3", kMaxCgatsFileSize + 1);
  EXPECT_FALSE(ReadCgatsFile(failure, dir / "huge.ti3", &d));
  EXPECT_EQ(failure.what, "CGATS file too large (over 67108864 bytes)");
  EXPECT_FALSE(ReadCgatsFile(failure, dir / "none.ti3", &d));
  EXPECT_EQ(failure.what.rfind("cannot read measurement file", 0), 0u) << failure.what;
}

TEST(CgatsText, TellsCgatsFromOtherText) {
  EXPECT_TRUE(LooksLikeCgats("CTI3\n"));
  EXPECT_TRUE(LooksLikeCgats("\xEF\xBB\xBF# comment\r\n\r\nCGATS.17   \r\nORIGINATOR x\r\n"));
  EXPECT_TRUE(LooksLikeCgats("CAL"));
  EXPECT_FALSE(LooksLikeCgats("0,0,0,0.2650,0.2700,0.2500\n"));
  EXPECT_FALSE(LooksLikeCgats("R,G,B,x,y,Y\n"));
  EXPECT_FALSE(LooksLikeCgats("Measurements\n0,0,0,0.2650,0.2700,0.2500\n"));
  EXPECT_FALSE(LooksLikeCgats("[NativeGamut]\n"));
  EXPECT_FALSE(LooksLikeCgats("ORIGINATOR \"x\"\n"));
  EXPECT_FALSE(LooksLikeCgats("BEGIN_DATA\n"));
  EXPECT_FALSE(LooksLikeCgats(""));
}

TEST(CgatsText, NumbersAreWholeDecimalsOnly) {
  struct Case {
    const char* text;
    bool ok;
    double value;
  };
  const Case cases[] = {{"100", true, 100},        {"0.00000", true, 0},  {"-0.0134696", true, -0.0134696},
                        {"+1.5", true, 1.5},        {"1e-3", true, 1e-3}, {"2.5E+02", true, 250},
                        {".5", true, 0.5},          {"5.", true, 5},      {"abc", false, 0},
                        {"1.5x", false, 0},         {"0x10", false, 0},   {"inf", false, 0},
                        {"nan", false, 0},          {"1e", false, 0},     {"", false, 0},
                        {"1,5", false, 0},          {"1e999", false, 0},  {"- 1", false, 0}};
  for (const Case& c : cases) {
    double value = -7;
    EXPECT_EQ(ParseCgatsNumber(c.text, &value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
}

TEST(CgatsText, ShortestNumbersReadBackExactly) {
  EXPECT_EQ(ShortestNumber(0.1), "0.1");
  EXPECT_EQ(ShortestNumber(100.0), "100");
  EXPECT_EQ(ShortestNumber(-0.0), "0");
  const double values[] = {1.0 / 3.0, 95.04700000000001, 1e-7, -0.0134696, 120.397918, 6.02e23};
  for (const double v : values) {
    double back = 0;
    ASSERT_TRUE(ParseCgatsNumber(ShortestNumber(v), &back)) << ShortestNumber(v);
    EXPECT_EQ(back, v) << ShortestNumber(v);
  }
}

TEST(CgatsText, WriterAndReaderRoundTrip) {
  CgatsWriter writer("CTI3");
  writer.Keyword("DESCRIPTOR", "a \"quoted\"\nline");
  writer.Keyword("DEVICE_CLASS", "DISPLAY");
  writer.Fields({"SAMPLE_ID", "RGB_R"});
  writer.Set({"1", "0"});
  writer.Set({"2", "6.6667"});
  const std::string text = writer.Text();
  EXPECT_NE(text.find("DESCRIPTOR \"a 'quoted' line\"\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("KEYWORD \"DESCRIPTOR\""), std::string::npos) << "a standard keyword is not declared";
  EXPECT_NE(text.find("KEYWORD \"DEVICE_CLASS\"\nDEVICE_CLASS \"DISPLAY\"\n"), std::string::npos) << text;
  const CgatsDocument d = Parse(text);
  EXPECT_EQ(d.tables[0].Keyword("DESCRIPTOR")->value, "a 'quoted' line");
  EXPECT_EQ(d.tables[0].SetCount(), 2u);
  EXPECT_EQ(d.tables[0].Value(1, 1), "6.6667");
}

}  // namespace
}  // namespace lutorix
