// Telling the program's files apart: by the layouts whose size and magic
// leave no doubt, then by the marks of the program's own text outputs and of
// a tolerances file, then by the file's name, then by what its text looks
// like.
#pragma once

#include <string>

namespace lutorix {

enum class FileKind {
  kUnknown,
  kCtDat,              // CT.dat, the binary calibration
  kCalibrationIni,     // gm_1.ini, the text calibration
  kDatSource,          // LCD_B.dat, LCD_A.dat
  kBinSource,          // native.bin, backup.bin
  kCorrectionTable,    // LCD_C.dat, adj.bin
  kMeasurementCsv,     // R,G,B,x,y,Y rows
  kCorrectionCsv,      // lxCorrections.csv
  kCalFile,            // an exported CAL file
  kIccProfile,         // an exported ICC profile
  kLotCsv,             // lot.csv, a lot's summary
  kLotJson,            // lot.json
  kLotPage,            // lot.html
  kLotRecords,         // lot.jsonl, a lot's record of each panel
  kStationFile,        // a station's INI file (--station)
  kReportPage,         // the HTML report of --report
  kTolerances,         // a lot's tolerances file (INI text)
  kCgatsPatches,       // a CGATS patch list (.ti1)
  kCgatsMeasurements,  // CGATS measurements (.ti3)
};

// The kind of the file at `path` whose whole content is `bytes`.
FileKind DetectFileKind(const std::string& path, const std::string& bytes);

// The name --info gives the kind ("CT.dat", "gm_1.ini", ...).
const char* FileKindName(FileKind kind);

}  // namespace lutorix
