// The profile-string functions, as a table of files, calls and results. The
// same program runs in the Windows build against the system's functions, so
// the table shows that both give the same results for the same files.
#include "platform/profile_string.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/paths.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

using namespace std::string_literals;
using lutorix_test::FileExists;
using lutorix_test::ReadFile;
using lutorix_test::TempFolder;
using lutorix_test::WriteFile;

// ---------------------------------------------------------------- reading

// Hand-edited forms: blanks, letter case, CR alone and LF alone, a header
// with text after it, an unclosed header, comments, lines without "=", a key
// without a name, a value holding "=", an empty-named header, a second
// section whose name differs only in case.
const std::string kMixed =
    " [ S ] \r\nk = v \r\n[Sec] junk\nx=1\r[Unclosed\ny=2\n;c=3\n; d = 4 \n#h=5\nnoeq\n=ev\n"
    "a=b=c\nq=\"qq\"\n[]\ne=1\n[s]\nk=second\n";

const std::string kQuotes =
    "[Q]\r\na=\"  q  \"\r\nb='x'\r\nc= \"qs\" \r\nd=\"\"\r\ne=\"abc\r\nf='x\"\r\ng=a\"b\"c\r\n"
    "h=\"\r\ni=\"abcdef\"\r\nj=  spaced  \t\r\n  k  = a b  \r\nK=dup\r\nl=v ; x\r\nm=\r\n";

const std::string kSmall = "[A]\r\nk1=v1\r\nk2=v2\r\n\r\n[B]\r\nx=1\r\n";

// The forms the program itself writes into gm_1.ini.
const std::string kCalibration =
    "[NativeGamut]\r\nRx= 0.6476\r\nRy= 0.3301\r\n\r\n[Display]\r\nPNPID=VAR508O\r\nUpdated=1\r\n"
    "\r\n[ColorProfileTypes]\r\nType[0]=sRGB (Default)\r\nType[1]=sRGB Cool\r\n\r\n\r\n"
    "[Matrix_sRGB (Default)]\r\nRx=1.000000\r\nWz=1.088754\r\nWz=0.000000\r\n\r\n"
    "[ColorProfileData_sRGB (Default)]\r\ncbSize=0\r\nwhtLuminance= 200\r\nType= 2\r\n\r\n"
    "[GammaRamp_sRGB (Default)]\r\nRed[0]=0\r\nRed[1]=257\r\nBlue[255]=65535\r\n\r\n\r\n\r\n";

enum class Call { kString, kSectionNames, kSection };

struct ReadCase {
  const char* what;
  const std::string* content;  // null: no file
  Call call;
  const char* section;
  const char* key;
  const char* defaultValue;
  uint32_t size;
  std::string expected;  // the bytes written to the buffer
  uint32_t result;
};

const ReadCase kReadCases[] = {
    // Names, blanks, case, line ends.
    {"section names", &kMixed, Call::kSectionNames, nullptr, nullptr, nullptr, 100,
     "S\0Sec\0s\0\0"s, 8},
    {"names through GetString", &kMixed, Call::kString, nullptr, nullptr, "d", 100,
     "S\0Sec\0s\0\0"s, 8},
    {"blanks around header, key, value", &kMixed, Call::kString, "S", "k", "d", 100, "v\0"s, 1},
    {"blanks and case in the lookup", &kMixed, Call::kString, " s ", " K ", "d", 100, "v\0"s, 1},
    {"CR alone ends a line", &kMixed, Call::kString, "Sec", "y", "d", 100, "2\0"s, 1},
    {"unclosed header is a line", &kMixed, Call::kString, "Sec", "[Unclosed", "d", 100, "d\0"s, 1},
    {"comment line found by name", &kMixed, Call::kString, "Sec", ";c", "d", 100, "3\0"s, 1},
    {"hash is an ordinary key", &kMixed, Call::kString, "Sec", "#h", "d", 100, "5\0"s, 1},
    {"line without equals", &kMixed, Call::kString, "Sec", "noeq", "d", 100, "d\0"s, 1},
    {"key without a name", &kMixed, Call::kString, "Sec", "", "d", 100, "ev\0"s, 2},
    {"value holding equals", &kMixed, Call::kString, "Sec", "a", "d", 100, "b=c\0"s, 3},
    {"only the first of two sections", &kMixed, Call::kString, "s", "k", "d", 100, "v\0"s, 1},
    {"empty header not reachable", &kMixed, Call::kString, "", "e", "d", 100, "d\0"s, 1},
    {"missing section", &kMixed, Call::kString, "Nope", "k", "d", 100, "d\0"s, 1},
    {"section read", &kMixed, Call::kSection, "Sec", nullptr, nullptr, 100,
     "x=1\0[Unclosed\0y=2\0#h=5\0noeq\0=ev\0a=b=c\0q=\"qq\"\0\0"s, 45},
    {"key list", &kMixed, Call::kString, "Sec", nullptr, "d", 100, "x\0y\0#h\0\0a\0q\0\0"s, 12},
    {"key list of a missing section", &kMixed, Call::kString, "Nope", nullptr, "dflt", 100,
     "dflt\0"s, 4},
    {"section read of a missing section", &kMixed, Call::kSection, "Nope", nullptr, nullptr, 20,
     "\0\0"s, 0},
    // Quotes and blanks in values.
    {"double quotes keep inner blanks", &kQuotes, Call::kString, "Q", "a", "d", 100, "  q  \0"s, 5},
    {"single quotes", &kQuotes, Call::kString, "Q", "b", "d", 100, "x\0"s, 1},
    {"quotes inside blanks", &kQuotes, Call::kString, "Q", "c", "d", 100, "qs\0"s, 2},
    {"empty quotes", &kQuotes, Call::kString, "Q", "d", "d", 100, "\0"s, 0},
    {"unbalanced quote", &kQuotes, Call::kString, "Q", "e", "d", 100, "\"abc\0"s, 4},
    {"mixed quotes", &kQuotes, Call::kString, "Q", "f", "d", 100, "'x\"\0"s, 3},
    {"inner quotes", &kQuotes, Call::kString, "Q", "g", "d", 100, "a\"b\"c\0"s, 5},
    {"lone quote", &kQuotes, Call::kString, "Q", "h", "d", 100, "\"\0"s, 1},
    {"blanks and tab trimmed", &kQuotes, Call::kString, "Q", "j", "d", 100, "spaced\0"s, 6},
    {"inner blanks kept, first duplicate", &kQuotes, Call::kString, "Q", "K", "d", 100, "a b\0"s,
     3},
    {"no inline comments", &kQuotes, Call::kString, "Q", "l", "d", 100, "v ; x\0"s, 5},
    {"empty value", &kQuotes, Call::kString, "Q", "m", "d", 100, "\0"s, 0},
    {"section read keeps quotes", &kQuotes, Call::kSection, "Q", nullptr, nullptr, 120,
     "a=\"  q  \"\0b='x'\0c=\"qs\"\0d=\"\"\0e=\"abc\0f='x\"\0g=a\"b\"c\0h=\"\0i=\"abcdef\"\0"
     "j=spaced\0k=a b\0K=dup\0l=v ; x\0m=\0\0"s,
     96},
    // Values cut to the buffer.
    {"size 1", &kSmall, Call::kString, "A", "k1", "d", 1, "\0"s, 0},
    {"size 2", &kSmall, Call::kString, "A", "k1", "d", 2, "v\0"s, 1},
    {"size 3 fits", &kSmall, Call::kString, "A", "k1", "d", 3, "v1\0"s, 2},
    {"default cut", &kSmall, Call::kString, "A", "zz", "dflt", 3, "df\0"s, 2},
    {"quoted value cut", &kQuotes, Call::kString, "Q", "i", "d", 6, "abcde\0"s, 5},
    {"quoted value, quote counts", &kQuotes, Call::kString, "Q", "i", "d", 7, "abcde\0"s, 5},
    {"quoted value fits", &kQuotes, Call::kString, "Q", "i", "d", 8, "abcdef\0"s, 6},
    // Defaults.
    {"default: trailing spaces go", &kSmall, Call::kString, "A", "zz", "  x y  ", 20, "  x y\0"s,
     5},
    {"default: tab stays", &kSmall, Call::kString, "A", "zz", "x\t ", 20, "x\t\0"s, 2},
    {"default: null", &kSmall, Call::kString, "A", "zz", nullptr, 20, "\0"s, 0},
    {"missing file: quoted default", nullptr, Call::kString, "A", "k", "\"qd\"  ", 10, "qd\0"s, 2},
    {"missing file: names", nullptr, Call::kSectionNames, nullptr, nullptr, nullptr, 10, "\0"s, 0},
    {"missing file: section", nullptr, Call::kSection, "A", nullptr, nullptr, 10, "\0\0"s, 0},
    // Lists that do not fit: cut to size-2, one NUL after (two for a section).
    {"names size 1", &kSmall, Call::kSectionNames, nullptr, nullptr, nullptr, 1, "\0"s, 0},
    {"names size 2", &kSmall, Call::kSectionNames, nullptr, nullptr, nullptr, 2, "\0"s, 0},
    {"names size 3", &kSmall, Call::kSectionNames, nullptr, nullptr, nullptr, 3, "A\0"s, 1},
    {"names size 5", &kSmall, Call::kSectionNames, nullptr, nullptr, nullptr, 5, "A\0B\0"s, 3},
    {"names size 6 fits", &kSmall, Call::kSectionNames, nullptr, nullptr, nullptr, 6, "A\0B\0\0"s,
     4},
    {"section size 2", &kSmall, Call::kSection, "A", nullptr, nullptr, 2, "\0\0"s, 0},
    {"section size 3", &kSmall, Call::kSection, "A", nullptr, nullptr, 3, "k\0\0"s, 1},
    {"section size 8", &kSmall, Call::kSection, "A", nullptr, nullptr, 8, "k1=v1\0\0\0"s, 6},
    {"section size 13", &kSmall, Call::kSection, "A", nullptr, nullptr, 13, "k1=v1\0k2=v2\0\0"s,
     11},
    {"section size 14 fits", &kSmall, Call::kSection, "A", nullptr, nullptr, 14,
     "k1=v1\0k2=v2\0\0"s, 12},
    {"key list size 2: default", &kSmall, Call::kString, "A", nullptr, "d", 2, "d\0"s, 1},
    {"key list size 5", &kSmall, Call::kString, "A", nullptr, "d", 5, "k1\0\0"s, 3},
    {"key list size 7", &kSmall, Call::kString, "A", nullptr, "d", 7, "k1\0k2\0"s, 5},
    {"key list size 8 fits", &kSmall, Call::kString, "A", nullptr, "d", 8, "k1\0k2\0\0"s, 6},
    // The program's own gm_1.ini forms.
    {"blank after equals", &kCalibration, Call::kString, "ColorProfileData_sRGB (Default)",
     "whtLuminance", "0", 255, "200\0"s, 3},
    {"native gamut value", &kCalibration, Call::kString, "NativeGamut", "Rx", "0", 255, "0.6476\0"s,
     6},
    {"profile section in other case", &kCalibration, Call::kString, "gammaramp_srgb (default)",
     "RED[1]", "", 255, "257\0"s, 3},
    {"first of two Wz lines", &kCalibration, Call::kString, "Matrix_sRGB (Default)", "Wz", "", 255,
     "1.088754\0"s, 8},
    {"profile list", &kCalibration, Call::kSection, "ColorProfileTypes", nullptr, nullptr, 100,
     "Type[0]=sRGB (Default)\0Type[1]=sRGB Cool\0\0"s, 41},
    {"last line, blank lines after", &kCalibration, Call::kString, "GammaRamp_sRGB (Default)",
     "Blue[255]", "", 255, "65535\0"s, 5},
};

class ProfileStringTest : public ::testing::Test {
 protected:
  std::string Write(const std::string& name, const std::string& content) {
    const std::string path = folder_ / name;
    WriteFile(path, content);
    return path;
  }
  TempFolder folder_;
};

TEST_F(ProfileStringTest, ReadsAsTheWindowsFunctions) {
  const std::string missing = folder_ / "missing.ini";
  for (const ReadCase& c : kReadCases) {
    SCOPED_TRACE(c.what);
    const std::string path = c.content ? Write("read.ini", *c.content) : missing;
    std::vector<char> buffer(c.size + 8, '#');
    uint32_t result = 0;
    switch (c.call) {
      case Call::kString:
        result = profile::GetPrivateProfileStringA(c.section, c.key, c.defaultValue, buffer.data(),
                                                   c.size, path.c_str());
        break;
      case Call::kSectionNames:
        result = profile::GetPrivateProfileSectionNamesA(buffer.data(), c.size, path.c_str());
        break;
      case Call::kSection:
        result = profile::GetPrivateProfileSectionA(c.section, buffer.data(), c.size, path.c_str());
        break;
    }
    EXPECT_EQ(result, c.result);
    // Exactly the expected bytes are written, nothing after them.
    const std::string expected = c.expected + std::string(buffer.size() - c.expected.size(), '#');
    EXPECT_EQ(std::string(buffer.data(), buffer.size()), expected);
  }
}

TEST_F(ProfileStringTest, ReadsSpecialFileForms) {
  struct Case {
    const char* what;
    std::string content;
    const char* section;
    const char* key;
    std::string expected;
  };
  const Case cases[] = {
      {"byte-order mark skipped", "\xEF\xBB\xBFpre=1\r\n[A]\r\nk=2\r\n", "", "pre", "1"},
      {"lines before the first header", "pre=1\r\n[A]\r\nk=2\r\n", "", "pre", "1"},
      {"CR alone, no final line end", "[A]\rk=1\r[B]\rk=2", "B", "k", "2"},
      {"LF alone", "[A]\nk=1\n[B]\nk=2\n", "B", "k", "2"},
      {"Ctrl-Z is a blank", "[A]\r\nk=\x1a v \x1a\r\n\x1a\r\n", "A", "k", "v"},
      {"header with text after it", "[Sec] junk\r\nk=1\r\n", "Sec", "k", "1"},
      {"last bracket ends the name", "[x]y]z\r\nq=1\r\n", "x]y", "q", "1"},
      {"long value read whole", "[A]\r\nlong=" + std::string(5000, 'x') + "\r\n", "A", "long",
       std::string(5000, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = Write("special.ini", c.content);
    std::vector<char> buffer(6000, '#');
    const uint32_t length =
        profile::GetPrivateProfileStringA(c.section, c.key, "d", buffer.data(), 6000, path.c_str());
    EXPECT_EQ(std::string(buffer.data(), length), c.expected);
  }
}

TEST_F(ProfileStringTest, SkipsRepeatedLinesWithoutName) {
  // Of consecutive lines without a name only the first is kept; a named line
  // or a comment between them keeps the next one.
  const std::string path = Write(
      "names.ini", "[A]\r\na=\r\n=x\r\n= \r\n=\r\n=y\r\nb\r\n=z\r\n;c\r\n=w\r\n[B]\r\n=v\r\n");
  char buffer[100];
  EXPECT_EQ(profile::GetPrivateProfileSectionA("A", buffer, sizeof buffer, path.c_str()), 14u);
  EXPECT_EQ(std::string(buffer, 15), "a=\0=x\0b\0=z\0=w\0\0"s);
  EXPECT_EQ(profile::GetPrivateProfileSectionA("B", buffer, sizeof buffer, path.c_str()), 3u);
}

TEST_F(ProfileStringTest, ReadsIntegers) {
  const std::string path = Write(
      "int.ini",
      "[I]\r\na=200abc\r\nb=0x10\r\nc=-5\r\nd=+7\r\ne=\"12\"\r\nf=abc\r\ng=\r\nh=4294967297\r\n"
      "i=0X10\r\nj=0b101\r\nk=0o17\r\nl=-0x10\r\nm=  \t 5\r\nn=2147483648\r\no=-2147483649\r\n"
      "p=0x\r\nq=-\r\nr=123456789012345678901234567890123\r\ns=- 5\r\nt=0xFFffFFff\r\nu=007\r\n");
  struct Case {
    const char* key;
    uint32_t expected;
  };
  const Case cases[] = {
      {"a", 200}, {"b", 16},          {"c", 0xFFFFFFFBu}, {"d", 7},           {"e", 12},
      {"f", 0},   {"g", 99},          {"h", 1},           {"i", 0},           {"j", 5},
      {"k", 15},  {"l", 0xFFFFFFF0u}, {"m", 5},           {"n", 2147483648u}, {"o", 2147483647u},
      {"p", 0},   {"q", 0},           {"r", 1849262357u}, {"s", 0},           {"t", 0xFFFFFFFFu},
      {"u", 7},   {"missing", 99},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    EXPECT_EQ(profile::GetPrivateProfileIntA("I", c.key, 99, path.c_str()), c.expected);
  }
  const std::string missing = folder_ / "missing.ini";
  EXPECT_EQ(profile::GetPrivateProfileIntA("I", "a", -3, missing.c_str()), 0xFFFFFFFDu);
}

// ---------------------------------------------------------------- writing

struct WriteCase {
  const char* what;
  const char* before;  // null: no file
  bool section;        // WritePrivateProfileSectionA instead of ...StringA
  const char* name;    // section
  const char* key;     // or the NUL-separated lines of a section write
  const char* value;
  bool ok;
  const char* after;  // null: no file; equal to `before`: the file is not rewritten
};

const char kCommented[] =
    "\xEF\xBB\xBFpre=1\n\n; comment = x \n[A]\nk = v \n\n\nK=dup\n  [B]  \nz=1\n";
const char kSections[] = "[S]\r\na=1\r\nb\r\n;c\r\n[T]\r\nx=1\r\n[s]\r\nz=9\r\n";
const char kLf[] = "pre=1\n[A]\nx=1\n";

const WriteCase kWriteCases[] = {
    {"same value: not rewritten", kCommented, false, "A", "k", "v", true, kCommented},
    {"whole file rewritten", kCommented, false, "a", "K", "  new  ", true,
     "\xEF\xBB\xBFpre=1\r\n; comment=x\r\n[A]\r\nk=new  \r\nK=dup\r\n[B]\r\nz=1\r\n"},
    {"key appended, stored case kept", kCommented, false, " b ", "New", "\"q\"", true,
     "\xEF\xBB\xBFpre=1\r\n; comment=x\r\n[A]\r\nk=v\r\nK=dup\r\n[B]\r\nz=1\r\nNew=\"q\"\r\n"},
    {"section appended", kLf, false, "C", "x", "1", true, "pre=1\r\n[A]\r\nx=1\r\n[C]\r\nx=1\r\n"},
    {"lines before the first header", kLf, false, "", "top", "t", true,
     "pre=1\r\ntop=t\r\n[A]\r\nx=1\r\n"},
    {"first duplicate updated", "[A]\r\nk=1\r\nk=2\r\n", false, "A", "K", "3", true,
     "[A]\r\nk=3\r\nk=2\r\n"},
    {"empty value", "[A]\r\nk=1\r\n", false, "A", "k", "", true, "[A]\r\nk=\r\n"},
    {"key deleted", "[A]\r\nk=1\r\nk=2\r\n", false, "A", "k", nullptr, true, "[A]\r\nk=2\r\n"},
    {"key deleted from a later section", "[A]\nx=1\n[a]\nk=2\n", false, "A", "k", nullptr, true,
     "[A]\r\nx=1\r\n[a]\r\n"},
    {"missing key: not rewritten", kLf, false, "A", "zz", nullptr, true, kLf},
    {"section deleted", kSections, false, "s", nullptr, nullptr, true,
     "[T]\r\nx=1\r\n[s]\r\nz=9\r\n"},
    {"new file", nullptr, false, "A", "k", "v", true, "[A]\r\nk=v\r\n"},
    {"delete in a missing file", nullptr, false, "A", "k", nullptr, true, nullptr},
    {"null section", kLf, false, nullptr, "k", "v", false, kLf},
    {"section replaced", kSections, true, "S", "k=1\0nokey\0k=2\0 sp = 3 \0", nullptr, true,
     "[S]\r\nk=1\r\nk=2\r\nsp =3 \r\n[T]\r\nx=1\r\n[s]\r\n"},
    {"section emptied", kSections, true, "T", "\0", nullptr, true,
     "[S]\r\na=1\r\nb\r\n;c\r\n[T]\r\n[s]\r\nz=9\r\n"},
    {"section write deletes", kSections, true, "t", nullptr, nullptr, true,
     "[S]\r\na=1\r\nb\r\n;c\r\n[s]\r\nz=9\r\n"},
    {"empty new section: not rewritten", kLf, true, "N", "\0", nullptr, true, kLf},
    {"same section: rewritten", kLf, true, "A", "x=1\0", nullptr, true, "pre=1\r\n[A]\r\nx=1\r\n"},
    {"new section", kLf, true, "N", "a=1\0=v\0", nullptr, true,
     "pre=1\r\n[A]\r\nx=1\r\n[N]\r\na=1\r\n=v\r\n"},
};

TEST_F(ProfileStringTest, WritesAsTheWindowsFunctions) {
  for (const WriteCase& c : kWriteCases) {
    SCOPED_TRACE(c.what);
    const std::string path = folder_ / "write.ini";
    std::filesystem::remove(path);
    if (c.before) WriteFile(path, c.before);
    const bool ok = c.section
                        ? profile::WritePrivateProfileSectionA(c.name, c.key, path.c_str())
                        : profile::WritePrivateProfileStringA(c.name, c.key, c.value, path.c_str());
    EXPECT_EQ(ok, c.ok);
    EXPECT_EQ(FileExists(path), c.after != nullptr);
    if (c.after) {
      EXPECT_EQ(ReadFile(path), c.after);
    }
  }
}

TEST_F(ProfileStringTest, WriteIntoMissingFolderFails) {
  const std::string path = JoinPath(folder_ / "nodir", "x.ini");
  EXPECT_FALSE(profile::WritePrivateProfileStringA("A", "k", "v", path.c_str()));
  EXPECT_FALSE(profile::WritePrivateProfileStringA("A", "k", nullptr, path.c_str()));
  EXPECT_FALSE(profile::WritePrivateProfileSectionA("A", "a=1\0", path.c_str()));
  EXPECT_FALSE(FileExists(folder_ / "nodir"));
}

TEST_F(ProfileStringTest, FolderInPlaceOfFile) {
  const std::string path = folder_ / "dir.ini";
  std::filesystem::create_directory(path);
  char buffer[16];
  EXPECT_EQ(profile::GetPrivateProfileStringA("A", "k", "d", buffer, sizeof buffer, path.c_str()),
            1u);
  EXPECT_STREQ(buffer, "d");
  EXPECT_FALSE(profile::WritePrivateProfileStringA("A", "k", "v", path.c_str()));
  EXPECT_TRUE(std::filesystem::is_directory(path));
}

// ------------------------------------------------------- seeing changes

std::string ReadValue(const std::string& path) {
  char buffer[64];
  profile::GetPrivateProfileStringA("S", "k", "", buffer, sizeof buffer, path.c_str());
  return buffer;
}

TEST_F(ProfileStringTest, ChangeBetweenTwoReadsIsSeen) {
  const std::string path = Write("change.ini", "[S]\r\nk=1\r\n");
  EXPECT_EQ(ReadValue(path), "1");
  // Rewritten in place at once: same size, most likely the same time stamp.
  WriteFile(path, "[S]\r\nk=2\r\n");
  EXPECT_EQ(ReadValue(path), "2");
  // The same after the change has grown old.
  std::this_thread::sleep_for(std::chrono::milliseconds(150));
  EXPECT_EQ(ReadValue(path), "2");
  WriteFile(path, "[S]\r\nk=3\r\n");
  EXPECT_EQ(ReadValue(path), "3");
  // A write through the functions themselves, then a read.
  EXPECT_TRUE(profile::WritePrivateProfileStringA("S", "k", "4", path.c_str()));
  EXPECT_EQ(ReadValue(path), "4");
  // Another file, then the first again.
  const std::string other = Write("other.ini", "[S]\r\nk=other\r\n");
  EXPECT_EQ(ReadValue(other), "other");
  EXPECT_EQ(ReadValue(path), "4");
  std::filesystem::remove(path);
  EXPECT_EQ(ReadValue(path), "");
}

TEST_F(ProfileStringTest, HeldFileSeesItsOwnWritesAndLaterChanges) {
  const std::string path = Write("held.ini", "[S]\r\nk=1\r\n");
  {
    const profile::HeldIniFile held(path);
    EXPECT_EQ(ReadValue(path), "1");
    EXPECT_TRUE(profile::WritePrivateProfileStringA("S", "k", "2", path.c_str()));
    EXPECT_EQ(ReadValue(path), "2");
  }
  WriteFile(path, "[S]\r\nk=3\r\n");
  EXPECT_EQ(ReadValue(path), "3");
}

TEST_F(ProfileStringTest, BareFileNameIsInTheWorkingFolder) {
  const auto previous = std::filesystem::current_path();
  std::filesystem::current_path(folder_.path());
  EXPECT_TRUE(profile::WritePrivateProfileStringA("S", "k", "here", "bare.ini"));
  const bool written = FileExists(folder_ / "bare.ini");
  const std::string value = ReadValue("bare.ini");
  std::filesystem::current_path(previous);
  EXPECT_TRUE(written);
  EXPECT_EQ(value, "here");
}

}  // namespace
}  // namespace lutorix
