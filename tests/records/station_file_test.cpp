#include "records/station_file.h"

#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace lutorix {
namespace {

TEST(StationFile, ReadsTheKeysItKnowsInAnyOrder) {
  StationInfo station;
  std::string error;
  ASSERT_TRUE(ParseStationText(
      "\xEF\xBB\xBF; the station's own file\r\n[station]\r\noperator = night shift\r\n"
      "# serial on the instrument's label\r\ninstrument =  colorimeter, serial 0412 \r\n"
      "name=line 2 = station 4\r\n",
      &station, &error))
      << error;
  EXPECT_EQ(station.name, "line 2 = station 4");
  EXPECT_EQ(station.instrument, "colorimeter, serial 0412");
  EXPECT_EQ(station.operatorName, "night shift");
  // Every key may be left out or empty.
  ASSERT_TRUE(ParseStationText("[station]\ninstrument =\n", &station, &error)) << error;
  EXPECT_EQ(station.name, "");
  EXPECT_EQ(station.instrument, "");
  ASSERT_TRUE(ParseStationText("", &station, &error)) << error;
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
    std::string error;
    EXPECT_FALSE(ParseStationText(c.text, &station, &error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(station.name, "kept");
  }
}

TEST(StationFile, MissingOrLargeFileIsRefused) {
  lutorix_test::TempFolder dir;
  StationInfo station;
  std::string error;
  EXPECT_FALSE(ReadStationFile(dir / "missing.ini", &station, &error));
  EXPECT_NE(error.find("cannot read the station file"), std::string::npos) << error;
  lutorix_test::WriteFile(dir / "large.ini", "[station]\n" + std::string(70000, ';') + "\n");
  EXPECT_FALSE(ReadStationFile(dir / "large.ini", &station, &error));
  EXPECT_EQ(error, "the station file is larger than 65536 bytes");
  ASSERT_TRUE(ReadStationFile(LUTORIX_TEST_DATA "/../../examples/station.ini", &station, &error))
      << error;
  EXPECT_FALSE(station.name.empty());
}

}  // namespace
}  // namespace lutorix
