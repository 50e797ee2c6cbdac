#include "driver/messages.h"

#include <cstdint>
#include <vector>

#include "driver/exit_codes.h"
#include "driver/modes.h"
#include "ini/calibration_loader.h"
#include "input/csv_mistakes.h"
#include "platform/file_io.h"
#include "sourcedata/source_files.h"
#include "sourcedata/source_layout.h"

namespace lutorix {

int MeasurementFileMissing(ProgramRun& run, const std::string& input, const std::string& id) {
  if (IsRegularFile(id)) {
    return FailWith(run, kExitInput,
                    "measurement file not found (" + id +
                        " is a file: identifier and measurement file swapped? use " +
                        run.arguments[1] + " ID CSV OUT)",
                    input);
  }
  return FailWith(run, kExitInput, "measurement file not found", input);
}

std::string WrongSourceKind(ProgramRun& run, SourceKind kind, const std::string& source) {
  const SourceLayout& layout = LayoutOf(kind);
  if (!IsRegularFile(source) || NamesSourceFile(layout, source)) return "";
  const std::string option = run.arguments.size() > 1 ? run.arguments[1] : "";
  return source + " is a file but not a " + layout.fileMarkers[0] + " file: " + option + " reads " +
         layout.measurementName + " or " + layout.fallbackName +
         " in a folder, or a file whose name contains " + layout.fileMarkers[0];
}

std::string IniGivenAsCtDat(const std::string& path) {
  std::vector<uint8_t> start;
  if (!ReadFilePrefix(path, 256, &start) || !StartsLikeIni(std::string(start.begin(), start.end())))
    return "";
  return "CT.dat file expected, found INI text (a gm_1.ini? -r converts a gm_1.ini to CT.dat)";
}

std::string UnknownProfile(const Calibration& calibration, const std::string& path) {
  std::string names;
  for (const CalibrationProfile& profile : calibration.profiles) {
    names += (names.empty() ? "\"" : ", \"") + profile.name + "\"";
  }
  return "no profile of this name in " + path + " (its profiles: " + names + ")";
}

}  // namespace lutorix
