#include "cgats/verification_readings.h"

#include <cfloat>
#include <cmath>
#include <map>

#include "cgats/cgats_measurements.h"
#include "cgats/cgats_text.h"
#include "input/csv_mistakes.h"
#include "input/csv_tokens.h"
#include "input/measurement_checks.h"

namespace lutorix {

namespace {

constexpr double kFullInput = 255.0;
constexpr char kCsvHeader[] = "R,G,B,x,y,Y";
constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

// An input within kLevelTolerance of a whole input is that input (a .ti3
// gives 1 as 0.3922 % of 255); others are told apart to the hundredth.
double WholeInput(double input) {
  const double whole = std::round(input);
  if (std::fabs(input - whole) <= kLevelTolerance) return whole;
  return std::round(input * 100.0) / 100.0;
}

std::string InputText(const ColorTriple& input) {
  return "RGB " + ShortestNumber(input[0]) + " " + ShortestNumber(input[1]) + " " +
         ShortestNumber(input[2]);
}

// False, with the failure naming its line, at the first reading no
// instrument gives of a panel, as a measurement's readings are judged
// (input/measurement_checks.h): another kind of file, or its columns in
// another order.
[[nodiscard]] bool PlausibleReadings(Failure& failure, const std::vector<CgatsReading>& sets,
                                     const std::string& path) {
  for (const CgatsReading& set : sets) {
    MeasurementFindings findings;
    CheckReading("line " + std::to_string(set.line) + " (" + InputText(set.drive) + ")",
                 Xyy{set.xyy[0], set.xyy[1], set.xyy[2]}, &findings);
    if (!findings.problems.empty()) {
      return failure.Set("implausible verification reading, " + findings.problems.front(), path);
    }
  }
  return true;
}

// The readings of each input, averaged in file order; the patches in the
// order their inputs were first read.
std::vector<VerificationPatch> PatchesOf(const std::vector<CgatsReading>& sets) {
  std::map<ColorTriple, std::vector<const CgatsReading*>> byInput;
  std::vector<ColorTriple> order;
  for (const CgatsReading& set : sets) {
    auto& group = byInput[set.drive];
    if (group.empty()) order.push_back(set.drive);
    group.push_back(&set);
  }
  std::vector<VerificationPatch> patches;
  patches.reserve(order.size());
  for (const ColorTriple& input : order) {
    const PatchReading mean = CombineReadings(byInput[input]);
    VerificationPatch patch;
    patch.input = input;
    patch.xyz = mean.xyz;
    patch.count = mean.count;
    patch.variance = mean.variance;
    patch.line = mean.line;
    patches.push_back(patch);
  }
  return patches;
}

[[nodiscard]] bool ReadCgatsReadings(Failure& failure, const std::string& path,
                                     VerificationReadings* readings) {
  CgatsDocument document;
  if (!ReadCgatsFile(failure, path, &document)) return false;
  std::vector<CgatsReading> sets;
  if (!DisplayReadingsOf(failure, document, &sets)) {
    failure.subject = path;
    return false;
  }
  // The drives of a .ti3 are shares of full drive; the inputs sent, of 255.
  for (CgatsReading& set : sets) {
    for (double& d : set.drive) d = WholeInput(d * kFullInput);
  }
  if (!PlausibleReadings(failure, sets, path)) return false;
  const CgatsTable& table = document.tables.front();
  VerificationReadings read;
  if (const CgatsKeyword* profile = table.Keyword("VERIFIED_PROFILE"))
    read.profile = profile->value;
  if (const CgatsKeyword* instrument = table.Keyword("TARGET_INSTRUMENT")) {
    read.instrument = instrument->value;
  }
  read.patches = PatchesOf(sets);
  *readings = std::move(read);
  return true;
}

std::string Trimmed(const std::string& text) {
  const std::size_t begin = text.find_first_not_of(' ');
  if (begin == std::string::npos) return "";
  return text.substr(begin, text.find_last_not_of(' ') - begin + 1);
}

// One field of a reading line as a number: the whole field (blanks around
// it aside), finite and within single precision as the binary formats keep
// readings.
bool FieldNumber(const std::string& field, const char* name, double* value, std::string* problem) {
  const std::string text = Trimmed(field);
  if (!ParseCgatsNumber(text, value)) {
    *problem = std::string(name) + " is not a number: '" + text.substr(0, 40) + "'";
    return false;
  }
  if (!(std::fabs(*value) <= FLT_MAX)) {
    *problem = std::string(name) + " is out of range";
    return false;
  }
  return true;
}

// A line "R,G,B,x,y,Y": the input (0..255) and the reading.
bool ReadingOfLine(const std::vector<std::string>& fields, CgatsReading* reading,
                   std::string* problem) {
  if (fields.size() != 6) {
    *problem = "expected 6 fields R,G,B,x,y,Y, found " + std::to_string(fields.size());
    return false;
  }
  static const char* const kNames[6] = {"R", "G", "B", "x", "y", "Y"};
  double value[6];
  for (std::size_t i = 0; i < 6; ++i) {
    if (!FieldNumber(fields[i], kNames[i], &value[i], problem)) return false;
  }
  for (std::size_t c = 0; c < 3; ++c) {
    if (value[c] < 0 || value[c] > kFullInput) {
      *problem = std::string(kNames[c]) + " " + Trimmed(fields[c]) +
                 " is outside 0..255: R, G, B are the inputs sent";
      return false;
    }
    reading->drive[c] = WholeInput(value[c]);
  }
  reading->xyy = {value[3], value[4], value[5]};
  reading->xyz = XyzOfXyy(reading->xyy);
  return true;
}

[[nodiscard]] bool ReadCsvReadings(Failure& failure, const std::string& path,
                                   VerificationReadings* readings) {
  VerificationReadings read;
  std::vector<CgatsReading> sets;
  std::vector<std::string> fields;
  std::string problem;
  int malformed = 0;
  bool first = true;
  const auto visit = [&](std::vector<CsvToken>& tokens) {
    const int at = tokens.front().line;
    fields.clear();
    for (CsvToken& token : tokens) fields.push_back(std::move(token.text));
    const bool firstLine = first;
    first = false;
    if (firstLine && fields.front().rfind(kUtf8Mark, 0) == 0) fields.front().erase(0, 3);
    std::string joined;
    for (const std::string& f : fields) joined += (joined.empty() ? "" : ",") + f;
    if (firstLine && Trimmed(joined) == kCsvHeader) return true;
    if (fields.size() >= 2 && Trimmed(fields.front()) == "profile") {
      const std::string name = Trimmed(joined.substr(joined.find(',') + 1));
      if (!read.profile.empty() && read.profile != name) {
        problem = "a second profile line names \"" + name + "\" after \"" + read.profile + "\"";
        malformed = at;
        return false;
      }
      read.profile = name;
      return true;
    }
    CgatsReading reading;
    reading.line = at;
    if (!ReadingOfLine(fields, &reading, &problem)) {
      const std::string mistake = ExplainCsvMistake(fields, firstLine);
      if (!mistake.empty()) problem = mistake;
      malformed = at;
      return false;
    }
    sets.push_back(reading);
    return true;
  };
  const CsvReadFaults faults{"cannot read verification readings",
                             [](int line) {
                               return "malformed verification line " + std::to_string(line) +
                                      " (longer than " + std::to_string(kMaxCsvLineLength) +
                                      " bytes)";
                             },
                             "verification readings file too large (over " +
                                 std::to_string(kMaxCsvLeadingBytes) + " bytes)"};
  if (!ReadCsvLines(failure, path, kMaxCsvLeadingBytes, faults, visit)) return false;
  if (malformed > 0) {
    return failure.Set(
        "malformed verification line " + std::to_string(malformed) + " (" + problem + ")", path);
  }
  if (!PlausibleReadings(failure, sets, path)) return false;
  read.patches = PatchesOf(sets);
  *readings = std::move(read);
  return true;
}

}  // namespace

bool ReadVerificationReadings(Failure& failure, const std::string& path,
                              VerificationReadings* readings) {
  return IsCgatsFile(path) ? ReadCgatsReadings(failure, path, readings)
                           : ReadCsvReadings(failure, path, readings);
}

const VerificationPatch* FindVerificationPatch(const VerificationReadings& readings,
                                               const ColorTriple& input) {
  for (const VerificationPatch& patch : readings.patches) {
    if (patch.input == input) return &patch;
  }
  return nullptr;
}

bool CheckVerificationReadings(Failure& failure, const VerificationReadings& readings,
                               const std::string& path) {
  struct Needed {
    ColorTriple input;
    std::string name;
  };
  std::vector<Needed> needed{{{0, 0, 0}, "the black"}};
  for (int k = 1; k < kVerificationGridInputs; ++k) {
    const double input = 17.0 * k;
    needed.push_back({{input, input, input}, "the grey at input " + ShortestNumber(input)});
  }
  needed.push_back({{kFullInput, 0, 0}, "the red alone at input 255"});
  needed.push_back({{0, kFullInput, 0}, "the green alone at input 255"});
  needed.push_back({{0, 0, kFullInput}, "the blue alone at input 255"});
  std::size_t missing = 0;
  const Needed* first = nullptr;
  for (const Needed& n : needed) {
    if (FindVerificationPatch(readings, n.input) != nullptr) continue;
    if (first == nullptr) first = &n;
    ++missing;
  }
  if (first == nullptr) return true;
  std::string what = "no reading of " + first->name + " (" + InputText(first->input) +
                     ") among the verification readings";
  if (missing > 1) {
    what += " (" + std::to_string(missing) + " of the " + std::to_string(needed.size()) +
            " patches a verification needs are missing)";
  }
  return failure.Set(what, path);
}

}  // namespace lutorix
