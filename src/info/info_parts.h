// One describer per kind of file. Each reads the file's whole content
// `bytes` and adds what it holds and its checks to the report; none fails:
// a damaged file is described as far as it goes and its checks say what is
// wrong.
#pragma once

#include <string>

#include "info/file_kind.h"
#include "info/info_report.h"

namespace lutorix {

void InspectCtDat(const std::string& bytes, InfoReport* report);
void InspectCalibrationIni(const std::string& bytes, InfoReport* report);
// `bin` false: the DAT layout; true: the BIN layout.
void InspectSourceFile(const std::string& bytes, bool bin, InfoReport* report);
void InspectCorrectionTable(const std::string& bytes, InfoReport* report);
void InspectMeasurementCsv(const std::string& bytes, InfoReport* report);
void InspectCorrectionCsv(const std::string& bytes, InfoReport* report);
// The exports: "description", "file_target" (the white and tone the file
// states) and its one profile with its ramps.
void InspectCalFile(const std::string& bytes, InfoReport* report);
void InspectIccProfile(const std::string& bytes, InfoReport* report);
// The files of a lot's summary, the report and a tolerances file:
// "description", and for a tolerances file the check "tolerances".
void InspectOwnOutput(FileKind kind, const std::string& bytes, InfoReport* report);
// CGATS text: a patch list (.ti1) and measurements (.ti3).
void InspectCgatsPatches(const std::string& bytes, InfoReport* report);
void InspectCgatsMeasurements(const std::string& bytes, InfoReport* report);

}  // namespace lutorix
