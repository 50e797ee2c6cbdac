// The panels of a production lot, found in its folder: measurement CSV files
// and CGATS measurements (.ti3) directly in it (sharing the lxCorrections.csv
// beside them), and subfolders each holding one panel's source (a
// measurement CSV or .ti3 with its optional lxCorrections.csv, LCD_B.dat or
// LCD_A.dat with LCD_C.dat, native.bin or backup.bin with adj.bin). Entries
// whose names start with a dot are hidden files (and "._name.csv" the
// resource files a Mac copies along) and are passed over.
//
// A panel's verification readings (cgats/verification_readings.h) are
// NAME.verify.csv or NAME.verify.ti3 beside its measurements (NAME the
// panel's name), or any one file so named inside its subfolder; they are
// never taken for a panel's measurements. Readings whose panel the lot does
// not hold are a panel of that name that cannot be calibrated.
#pragma once

#include <string>
#include <vector>

#include "core/failure.h"
#include "core/source_kind.h"

namespace lutorix {

using PanelSourceKind = SourceKind;  // kCsv: a CSV or a .ti3, read by -c

struct LotPanel {
  std::string name;  // the CSV's (.ti3's) name without its extension, or the subfolder's name
  std::string id;    // the identifier a DAT or BIN file holds, else the name
  PanelSourceKind kind = PanelSourceKind::kCsv;
  std::string source;  // the measurement file, joined onto the lot folder
  std::string shown;   // the same below the lot folder, with '/' on every system
  // The verification readings taken of it, joined onto the lot folder; ""
  // for none.
  std::string verification;
  // Why the panel cannot be calibrated before anything is tried (a folder
  // with no measurement file, or several; a name another panel has); empty
  // when it can be tried.
  std::string problem;
};

// The panels of the folder `lot`, in the order of their names (byte by
// byte), leaving out the entry that is the folder `output` (a lot's outputs
// may be kept inside it). False, with the system's reason on the folder in
// `failure`, when the folder cannot be read.
[[nodiscard]] bool FindLotPanels(Failure& failure, const std::string& lot,
                                 const std::string& output, std::vector<LotPanel>* panels);

}  // namespace lutorix
