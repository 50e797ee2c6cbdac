// The production records as values: a run of the program (a lot, or one
// panel's calibration or verification), each panel's record in it with the
// checksums of its files, and each profile's figures with their likely
// ranges. Callers fill them and hand them to the store (record_store.h);
// the store's queries return the same values.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace lutorix {

using RunId = int64_t;

enum class RecordKind { kCalibration, kVerification };
enum class FigureBasis { kPredicted, kMeasured };
enum class RecordVerdict { kPass, kFail, kError };
enum class FileRole { kInput, kOutput };

// The words the database and the history keep for them: "calibration",
// "verification"; "predicted", "measured"; "pass", "fail", "error"; "input",
// "output".
const char* RecordKindName(RecordKind kind);
const char* FigureBasisName(FigureBasis basis);
const char* RecordVerdictName(RecordVerdict verdict);
const char* FileRoleName(FileRole role);

// One figure and the range it likely lies in. NaN where the figure is not
// defined for the panel, and where no range is known; an infinite contrast
// (no black) is kept as infinite.
struct Figure {
  double value = NAN;
  double low = NAN;
  double high = NAN;
};

// A profile's figures: predicted from the panel model, or measured on the
// calibrated panel.
struct ProfileFigures {
  std::string profile;  // as the calibration names it, "sRGB Warm"
  FigureBasis basis = FigureBasis::kPredicted;
  Figure whiteDeltaE;     // CIEDE2000 of the white from its target
  Figure whiteDeltaXy;    // distance in x, y of the white from its target
  Figure meanGreyDeltaE;  // mean CIEDE2000 of the grey over the 256 inputs
  Figure maxGreyDeltaE;   // largest CIEDE2000 of the grey at any input
  Figure gammaAt50;       // effective tone exponent at input 127.5
  Figure contrast;        // white over black
  // Where the profile's level corrections move the white on purpose: the
  // white's and the mean grey's CIEDE2000 from the white they aim at (NaN
  // otherwise), by which the profile is judged.
  double aimedWhiteDeltaE = NAN;
  double aimedMeanGreyDeltaE = NAN;
  // Measured figures: the warning of readings that contradict the
  // prediction, "" for none.
  std::string contradiction;
  RecordVerdict verdict = RecordVerdict::kPass;
  std::string reason;  // the limits missed
};

struct FileChecksum {
  FileRole role = FileRole::kInput;
  std::string path;    // as the run names it
  std::string sha256;  // 64 lower-case hex digits (core/sha256.h)
};

// One panel's record in a run: written whole or not at all.
struct PanelRecord {
  RecordKind kind = RecordKind::kCalibration;
  std::string name;        // the panel's name in its lot; its identifier outside a lot
  std::string identifier;  // the panel identifier of its calibration
  std::string sourceKind;  // the measurement file's kind: "csv", "dat", "bin"
  std::string options;     // what shaped the calibration ("-c", "--refine"), for a resumed run to compare
  std::string recorded;    // when the record was made (UtcTimestamp, utc_time.h)
  RecordVerdict verdict = RecordVerdict::kPass;
  std::string reason;  // why it failed or could not be calibrated
  std::vector<FileChecksum> files;
  std::vector<ProfileFigures> profiles;
  // The panel's own colours as the instrument read them (a calibrated
  // panel's): NaN where not known, as for a panel that could not be
  // calibrated or a record of the first schema.
  struct Native {
    double whiteX = NAN, whiteY = NAN, whiteLuminance = NAN;  // the channels at full drive, added
    double blackX = NAN, blackY = NAN, blackLuminance = NAN;
    double contrast = NAN;                                          // infinite with no black
    double primaries[3][2] = {{NAN, NAN}, {NAN, NAN}, {NAN, NAN}};  // red, green, blue x, y
  } native;
};

// One run of the program that keeps records: a lot, or a single panel.
struct RunRecord {
  std::string lot;  // the lot's name; "" for a run on one panel
  std::string station;
  std::string instrument;
  std::string operatorName;
  std::string programVersion;  // "lutorix 0.1.0"
  // The command line as one text (CommandLineText, record_store.h). The store
  // masks any database password in it before it keeps it.
  std::string commandLine;
  // The tolerances in force, "profile.key" to its value as the run read it
  // ("sRGB Warm.white_delta_xy" = "0.008"), in the run's order.
  std::vector<std::pair<std::string, std::string>> tolerances;
  std::string started;  // UtcTimestamp
};

// A lot judged again under other tolerances, without calculating: each
// panel's new verdicts, kept beside the record they judge again.
struct RejudgedProfile {
  std::string profile;
  RecordVerdict verdict = RecordVerdict::kPass;
  std::string reason;  // the limits missed
};

struct RejudgedPanel {
  // The record judged again, as the lot recorded it: its name in the lot,
  // identifier and time.
  std::string name;
  std::string identifier;
  std::string recorded;
  RecordVerdict verdict = RecordVerdict::kPass;
  std::vector<RejudgedProfile> profiles;
};

struct RejudgingRecord {
  std::string station;  // the lot's station, whose records are judged again
  std::string programVersion;
  std::string commandLine;   // masked as a run's is
  std::string judged;        // UtcTimestamp
  std::string verdictsFile;  // the file the verdicts were written to, as the run names it
  std::vector<std::pair<std::string, std::string>> tolerances;  // as RunRecord's
  std::vector<RejudgedPanel> panels;
};

// A run as the store holds it.
struct StoredRun {
  RunId id = 0;
  RunRecord run;
  std::string finished;  // "" while incomplete
  bool complete = false;
  // Its panel records by verdict.
  int64_t pass = 0, fail = 0, error = 0;
};

// A panel's record as the store holds it, with its run (the run's
// tolerances left out).
struct StoredPanel {
  RunId runId = 0;
  RunRecord run;
  PanelRecord panel;
};

}  // namespace lutorix
