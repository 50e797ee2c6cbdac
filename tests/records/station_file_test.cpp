#include "records/station_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace lutorix {
namespace {

TEST(StationFile, ReadsTheKeysItKnowsInAnyOrder) {
  StationInfo station;
  Failure failure;
  ASSERT_TRUE(ParseStationText(
      failure,
      "\xEF\xBB\xBF; the station's own file\r\n[station]\r\noperator = night shift\r\n"
      "# serial on the instrument's label\r\ninstrument =  colorimeter, serial 0412 \r\n"
      "name=line 2 = station 4\r\n",
      &station))
      << failure.what;
  EXPECT_EQ(station.name, "line 2 = station 4");
  EXPECT_EQ(station.instrument, "colorimeter, serial 0412");
  EXPECT_EQ(station.operatorName, "night shift");
  // Every key may be left out or empty.
  ASSERT_TRUE(ParseStationText(failure, "[station]\ninstrument =\n", &station)) << failure.what;
  EXPECT_EQ(station.name, "");
  EXPECT_EQ(station.instrument, "");
  ASSERT_TRUE(ParseStationText(failure, "", &station)) << failure.what;
}

TEST(StationFile, MistakesNameTheLineAndLeaveTheStationAsItWas) {
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"[station]\ninstrumnet = x\n",
       "line 2: unknown key (name, instrument or operator): instrumnet"},
      {"name = x\n", "line 1: a key before [station]: name = x"},
      {"[station]\n[tolerances]\nname = x\n",
       "line 2: unknown section (only [station]): tolerances"},
      {"[station]\n\nname\n", "line 3: expected key = value: name"},
      {"[station]\nname = a\x01z\n", "line 2: the value of name holds a control character"},
  };
  for (const auto& c : cases) {
    StationInfo station;
    station.name = "kept";
    Failure failure;
    EXPECT_FALSE(ParseStationText(failure, c.text, &station)) << c.text;
    EXPECT_EQ(failure.what, c.error);
    EXPECT_EQ(station.name, "kept");
  }
}

// Each failure of a file is told on its path, a mistake in it too.
TEST(StationFile, MissingLargeOrMistakenFileIsRefused) {
  lutorix_test::TempFolder dir;
  StationInfo station;
  Failure failure;
  EXPECT_FALSE(ReadStationFile(failure, dir / "missing.ini", &station));
  EXPECT_NE(failure.what.find("cannot read the station file"), std::string::npos) << failure.what;
  EXPECT_EQ(failure.subject, dir / "missing.ini");
  lutorix_test::WriteFile(dir / "large.ini", "[station]\n" + std::string(70000, ';') + "\n");
  EXPECT_FALSE(ReadStationFile(failure, dir / "large.ini", &station));
  EXPECT_EQ(failure.what, "the station file is larger than 65536 bytes");
  EXPECT_EQ(failure.subject, dir / "large.ini");
  lutorix_test::WriteFile(dir / "typo.ini", "[station]\r\nnmae = x\r\n");
  EXPECT_FALSE(ReadStationFile(failure, dir / "typo.ini", &station));
  EXPECT_EQ(failure.what, "line 2: unknown key (name, instrument or operator): nmae");
  EXPECT_EQ(failure.subject, dir / "typo.ini");
  ASSERT_TRUE(ReadStationFile(failure, LUTORIX_TEST_DATA "/../../examples/station.ini", &station))
      << failure.what;
  EXPECT_FALSE(station.name.empty());
}

}  // namespace
}  // namespace lutorix
