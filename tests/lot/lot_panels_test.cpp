// The panels of a lot folder: which entries are panels, their names,
// identifiers and sources, and the entries that cannot be calibrated.
#include "lot/lot_panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "platform/paths.h"
#include "support/run_program.h"

namespace lutorix {
namespace {

namespace fs = std::filesystem;
using lutorix_test::TempFolder;
using lutorix_test::WriteFile;

// A DAT or BIN measurement file of the layout's size holding `id` at `at`.
std::string SourceWithId(std::size_t size, std::size_t at, const std::string& id) {
  std::string bytes(size, '\0');
  bytes.replace(at, id.size(), id);
  return bytes;
}

class LotPanels : public ::testing::Test {
 protected:
  std::vector<LotPanel> Find(const std::string& output = "") {
    std::vector<LotPanel> panels;
    Failure failure;
    EXPECT_TRUE(FindLotPanels(failure, lot.path(), output, &panels)) << failure.what;
    return panels;
  }
  TempFolder lot;
};

TEST_F(LotPanels, CsvFilesAndSubfoldersInNameOrder) {
  WriteFile(lot / "b-panel.csv", "x");
  WriteFile(lot / "A.CSV", "x");                // any case of the extension
  WriteFile(lot / "lxCorrections.csv", "x");    // shared corrections, no panel
  WriteFile(lot / "notes.txt", "x");            // not a measurement file
  WriteFile(lot / ".hidden.csv", "x");          // hidden files are passed over
  WriteFile(lot / "._b-panel.csv", "x");        // a Mac's resource file
  fs::create_directory(lot / "c-folder");
  WriteFile(lot / "c-folder/measured.csv", "x");
  WriteFile(lot / "c-folder/lxCorrections.csv", "x");
  fs::create_directory(lot / "d-dat");
  WriteFile(lot / "d-dat/LCD_A.dat", SourceWithId(753, 4, "LTX0042"));
  WriteFile(lot / "d-dat/LCD_C.dat", "x");
  fs::create_directory(lot / "e-bin");
  WriteFile(lot / "e-bin/native.bin", SourceWithId(769, 752, "12345678"));  // fills the field
  const std::vector<LotPanel> panels = Find();
  ASSERT_EQ(panels.size(), 5u);
  const struct {
    const char* name;
    const char* id;
    PanelSourceKind kind;
    const char* shown;
  } expected[] = {
      {"A", "A", PanelSourceKind::kCsv, "A.CSV"},
      {"b-panel", "b-panel", PanelSourceKind::kCsv, "b-panel.csv"},
      {"c-folder", "c-folder", PanelSourceKind::kCsv, "c-folder/measured.csv"},
      {"d-dat", "LTX0042", PanelSourceKind::kDat, "d-dat/LCD_A.dat"},
      {"e-bin", "12345678", PanelSourceKind::kBin, "e-bin/native.bin"},
  };
  for (std::size_t i = 0; i < panels.size(); ++i) {
    EXPECT_EQ(panels[i].name, expected[i].name);
    EXPECT_EQ(panels[i].id, expected[i].id);
    EXPECT_EQ(panels[i].kind, expected[i].kind) << expected[i].name;
    EXPECT_EQ(panels[i].shown, expected[i].shown);
    EXPECT_EQ(panels[i].problem, "") << expected[i].name;
  }
  EXPECT_EQ(panels[2].source, JoinPath(lot / "c-folder", "measured.csv"));
}

TEST_F(LotPanels, FoldersThatHoldNoOneSourceAndSharedNamesAreKeptWithTheirProblem) {
  fs::create_directory(lot / "nothing");
  WriteFile(lot / "nothing/readme.txt", "x");
  fs::create_directory(lot / "two");
  WriteFile(lot / "two/a.csv", "x");
  WriteFile(lot / "two/LCD_B.dat", "x");
  WriteFile(lot / "same.csv", "x");
  fs::create_directory(lot / "Same");
  WriteFile(lot / "Same/m.csv", "x");
  const std::vector<LotPanel> panels = Find();
  ASSERT_EQ(panels.size(), 4u);
  EXPECT_EQ(panels[0].name, "Same");
  EXPECT_EQ(panels[0].problem, "more than one panel of this name in the lot (Same/m.csv, same.csv)");
  EXPECT_EQ(panels[1].name, "nothing");
  EXPECT_EQ(panels[1].shown, "nothing/");
  EXPECT_EQ(panels[1].problem.rfind("no measurement file in the panel folder (", 0), 0u);
  EXPECT_EQ(panels[2].problem, panels[0].problem);
  EXPECT_EQ(panels[3].problem.rfind("more than one measurement file in the panel folder "
                                    "(a.csv, LCD_B.dat): ", 0), 0u) << panels[3].problem;
}

TEST_F(LotPanels, VerificationReadingsGoWithTheirPanelAndAreNoPanel) {
  WriteFile(lot / "p.csv", "x");
  WriteFile(lot / "p.verify.csv", "x");
  WriteFile(lot / "q.ti3", "x");
  WriteFile(lot / "q.VERIFY.TI3", "x");  // any case of the ending
  fs::create_directory(lot / "f");
  WriteFile(lot / "f/m.csv", "x");
  WriteFile(lot / "f/m.verify.ti3", "x");
  fs::create_directory(lot / "g");
  WriteFile(lot / "g/m.csv", "x");
  WriteFile(lot / "g.verify.csv", "x");  // beside the folder
  fs::create_directory(lot / "two");
  WriteFile(lot / "two/m.csv", "x");
  WriteFile(lot / "two/a.verify.csv", "x");
  WriteFile(lot / "two/b.verify.ti3", "x");
  WriteFile(lot / "r.csv", "x");
  WriteFile(lot / "r.verify.csv", "x");
  WriteFile(lot / "r.verify.ti3", "x");
  WriteFile(lot / "orphan.verify.csv", "x");
  WriteFile(lot / ".verify.csv", "x");  // hidden
  const std::vector<LotPanel> panels = Find();
  ASSERT_EQ(panels.size(), 7u);
  const struct {
    const char* name;
    std::string verification;  // below the lot folder
    const char* problem;       // its start
  } expected[] = {
      {"f", "f/m.verify.ti3", ""},
      {"g", "g.verify.csv", ""},
      {"orphan", "", "verification readings without the panel's measurements"},
      {"p", "p.verify.csv", ""},
      {"q", "q.VERIFY.TI3", ""},
      {"r", "r.verify.csv", "more than one verification readings file for the panel"},
      {"two", "", "more than one verification readings file"},
  };
  for (std::size_t i = 0; i < panels.size(); ++i) {
    const auto& e = expected[i];
    EXPECT_EQ(panels[i].name, e.name);
    if (*e.problem == 0) {
      std::string below = e.verification;  // with the platform's separator
      std::replace(below.begin(), below.end(), '/', kPathSeparator);
      EXPECT_EQ(panels[i].verification, JoinPath(lot.path(), below)) << e.name;
    }
    EXPECT_EQ(panels[i].problem.rfind(e.problem, 0), 0u) << e.name << ": " << panels[i].problem;
  }
  EXPECT_EQ(panels[1].source, JoinPath(lot / "g", "m.csv"));
}

TEST_F(LotPanels, TheOutputFolderInsideTheLotIsNoPanel) {
  WriteFile(lot / "p.csv", "x");
  fs::create_directory(lot / "out");
  WriteFile(lot / "out/lot.csv", "x");
  EXPECT_EQ(Find(lot / "out").size(), 1u);
  EXPECT_EQ(Find(lot / "other").size(), 2u);  // an output elsewhere
}

TEST_F(LotPanels, UnreadableFolderSaysWhy) {
  std::vector<LotPanel> panels;
  Failure failure;
  EXPECT_FALSE(FindLotPanels(failure, lot / "missing", "", &panels));
  EXPECT_EQ(failure.what.rfind("cannot read the lot folder (", 0), 0u) << failure.what;
  EXPECT_EQ(failure.subject, lot / "missing");
}

}  // namespace
}  // namespace lutorix
