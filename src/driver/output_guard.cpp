#include "driver/output_guard.h"

#include <cctype>

#include "driver/exit_codes.h"
#include "driver/modes.h"
#include "input/measurement_csv.h"
#include "model/measurement_file.h"
#include "platform/file_identity.h"
#include "platform/paths.h"
#include "sourcedata/source_files.h"

namespace lutorix {

namespace {

// Where a file is or would be: the identity of an existing file, or the
// identity of the folder it would be made in and its name there.
struct Place {
  FileIdentity identity;
  std::string name;  // empty for an existing file
  bool operator==(const Place& other) const {
    return identity == other.identity && name == other.name;
  }
};

bool PlaceOf(const std::string& path, Place* place) {
  if (IdentityOf(path, &place->identity)) {
    place->name.clear();
    return true;
  }
  const std::string folder = FolderOf(path);
  place->name = folder.empty() ? path : path.substr(folder.size() + 1);
  return IdentityOf(folder.empty() ? std::string(".") : folder, &place->identity);
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

std::vector<std::string> CsvFilesRead(const std::string& csv) {
  return {csv, CorrectionsCsvPath(csv)};
}

std::vector<std::string> MeasurementFilesRead(const std::string& path) {
  switch (MeasurementFileKindOf(path)) {
    case SourceKind::kBin:
      return SourceFilesRead(kBinLayout, path);
    case SourceKind::kDat:
      return SourceFilesRead(kDatLayout, path);
    case SourceKind::kCsv:
    case SourceKind::kCgats:  // read with lxCorrections.csv beside it, as a CSV
      break;
  }
  return CsvFilesRead(path);
}

std::vector<std::string> CalibrationOutputs(const std::string& out, bool withIni) {
  std::vector<std::string> outputs = {CompanionPath(out, "CT.dat")};
  if (withIni) outputs.push_back(CompanionPath(out, "gm_1.ini"));
  return outputs;
}

int RefuseOutputsOverInputs(ProgramRun& run, const std::vector<std::string>& inputs,
                            const std::vector<std::string>& outputs) {
  std::vector<std::pair<FileIdentity, std::string>> read;
  for (const std::string& input : inputs) {
    FileIdentity identity;
    if (IdentityOf(input, &identity)) read.emplace_back(identity, input);
  }
  std::vector<std::pair<Place, std::string>> written;
  for (const std::string& output : outputs) {
    Place place;
    if (!PlaceOf(output, &place)) continue;
    if (place.name.empty()) {
      for (const auto& [identity, input] : read) {
        if (identity == place.identity) {
          return FailWith(run, kExitInput, "output is the same file as the input " + input, output);
        }
      }
    }
    for (const auto& [other, earlier] : written) {
      if (other == place) {
        return FailWith(run, kExitInput, "output is the same file as the output " + earlier, output);
      }
    }
    written.emplace_back(place, output);
  }
  return kExitSuccess;
}

int RefuseRecordsAmongOutputs(ProgramRun& run, const std::string& records,
                              const std::vector<std::string>& outputs) {
  Place kept;
  if (!PlaceOf(records, &kept)) return kExitSuccess;
  for (const std::string& output : outputs) {
    Place place;
    if (PlaceOf(output, &place) && place == kept) {
      return FailWith(run, kExitInput,
                      "the records database is one of the run's outputs (writing it would replace "
                      "the records)",
                      records);
    }
  }
  return kExitSuccess;
}

bool HasEnding(const std::string& path, const std::string& ending) {
  const std::string lower = Lower(path);
  return lower.size() > ending.size() &&
         lower.compare(lower.size() - ending.size(), ending.size(), ending) == 0;
}

int RequireEnding(ProgramRun& run, const std::string& path, const std::vector<std::string>& endings,
                  const std::string& kind) {
  std::string expected;
  for (const std::string& ending : endings) {
    if (HasEnding(path, ending)) return kExitSuccess;
    expected += (expected.empty() ? "" : " or ") + ending;
  }
  return FailWith(run, kExitInput, kind + " file name must end in " + expected, path);
}

}  // namespace lutorix
