#include "lot/lot_summary.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iterator>

#include "core/profile_list.h"
#include "lot/line_charts.h"
#include "lot/lot_journal.h"
#include "platform/file_io.h"
#include "platform/paths.h"

namespace lutorix {

namespace {

constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";

// A CSV field: quoted when it holds a comma, a quote or a line end.
std::string CsvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
  std::string quoted = "\"";
  for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
  return quoted + "\"";
}

std::string JsonString(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20 || u == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", u);
      out += escaped;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

// A JSON number, null when it is not finite.
std::string JsonNumber(double value, int decimals) {
  const std::string text = LotNumber(value, decimals);
  return text.empty() ? "null" : text;
}

// A limit as the shortest text that reads back as the same number; null
// for no limit.
std::string JsonLimit(double value) {
  if (!std::isfinite(value)) return "null";
  char text[32];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

// The run's part of lot.json: the program, command line, times, station
// and the limits of every profile.
std::string JsonRun(const LotSummary& summary) {
  const LotRun& run = summary.run;
  std::string text = "  \"program\": " + JsonString(run.program) + ",\n";
  text += "  \"command_line\": " + JsonString(run.commandLine) + ",\n";
  text += "  \"started\": " + JsonString(run.started) + ",\n";
  text += "  \"finished\": " + JsonString(run.finished) + ",\n";
  text += "  \"station\": {\"name\": " + JsonString(run.station.name) +
          ", \"instrument\": " + JsonString(run.station.instrument) +
          ", \"operator\": " + JsonString(run.station.operatorName) + "},\n";
  text += "  \"tolerances\": {";
  for (std::size_t p = 0; p < std::size(kProfiles); ++p) {
    const ProfileTolerances limits = summary.tolerances.For(kProfiles[p].name);
    text += std::string(p == 0 ? "\n" : ",\n") + "    " + JsonString(kProfiles[p].name) + ": {";
    for (std::size_t k = 0; k < std::size(kToleranceKeys); ++k) {
      const ToleranceKey& key = kToleranceKeys[k];
      text += std::string(k == 0 ? "" : ", ") + "\"" + key.name +
              "\": " + JsonLimit(ShownLimit(limits.*key.limit, key.smallest));
    }
    text += "}";
  }
  text += ",\n    \"panel\": {";
  for (std::size_t k = 0; k < std::size(kPanelToleranceKeys); ++k) {
    const PanelToleranceKey& key = kPanelToleranceKeys[k];
    text += std::string(k == 0 ? "" : ", ") + "\"" + key.name +
            "\": " + JsonLimit(ShownLimit(summary.tolerances.panel().*key.limit, key.smallest));
  }
  return text + "}\n  },\n";
}

// A likely range [low, high] with the figures' decimals; null when it was
// not drawn.
std::string JsonRange(const std::array<double, 2>& range) {
  if (!std::isfinite(range[0]) || !std::isfinite(range[1])) return "null";
  return "[" + JsonNumber(range[0], 3) + ", " + JsonNumber(range[1], 3) + "]";
}

// Each file's role, path and SHA-256.
std::string JsonFiles(const std::vector<FileChecksum>& files) {
  std::string text = "[";
  for (std::size_t i = 0; i < files.size(); ++i) {
    text += std::string(i == 0 ? "" : ", ") + "{\"role\": \"" + FileRoleName(files[i].role) +
            "\", \"path\": " + JsonString(files[i].path) + ", \"sha256\": \"" + files[i].sha256 +
            "\"}";
  }
  return text + "]";
}

std::string JsonPair(const Chromaticity& xy) {
  return "[" + JsonNumber(xy[0], 5) + ", " + JsonNumber(xy[1], 5) + "]";
}

// The summary's files in the order they are written.
struct SummaryFile {
  const char* name;
  std::string (*compose)(const LotSummary&);
};
constexpr SummaryFile kSummaryFiles[] = {
    {"lot.csv", ComposeLotCsv},
    {"lot.json", ComposeLotJson},
    {"lot.html", ComposeLotPage},
};

}  // namespace

std::string LotNumber(double value, int decimals) {
  if (!std::isfinite(value)) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  std::string shown = text;
  // "-0.000" is 0.
  if (shown[0] == '-' && shown.find_first_not_of("-0.") == std::string::npos) shown.erase(0, 1);
  return shown;
}

LotCounts CountVerdicts(const LotSummary& summary) {
  LotCounts counts;
  for (const PanelResult& result : summary.results) {
    switch (PanelVerdict(result, summary.tolerances)) {
      case Verdict::kPass: ++counts.pass; break;
      case Verdict::kRetest:
        ++counts.retest;
        break;
      case Verdict::kFail: ++counts.fail; break;
      case Verdict::kError: ++counts.error; break;
    }
  }
  return counts;
}

std::string ComposeLotCsv(const LotSummary& summary) {
  std::string text;
  text.reserve(256 + summary.panels.size() * 640);
  text += kUtf8ByteOrderMark;
  text += "panel,source,profile,verdict";
  for (const MetricColumn& column : kMetricColumns) text += std::string(",") + column.name;
  text +=
      ",basis,reason,limits,schema_version,program,started,finished,command_line,station,"
      "instrument,operator\n";
  // The run, the same on every row, so that a row read alone (or lots'
  // rows put together) still tells where it came from.
  const LotRun& run = summary.run;
  const std::string runFields =
      "," + std::to_string(kLotSchemaVersion) + "," + CsvField(run.program) + "," +
      CsvField(run.started) + "," + CsvField(run.finished) + "," + CsvField(run.commandLine) + "," +
      CsvField(run.station.name) + "," + CsvField(run.station.instrument) + "," +
      CsvField(run.station.operatorName) + "\n";
  for (std::size_t i = 0; i < summary.panels.size(); ++i) {
    const LotPanel& panel = summary.panels[i];
    const PanelResult& result = summary.results[i];
    const std::string start = CsvField(panel.name) + "," + CsvField(panel.shown) + ",";
    if (!result.calibrated) {
      text += start + ",error";
      for (std::size_t c = 0; c < std::size(kMetricColumns); ++c) text += ",";
      text += ",," + CsvField(result.failure) + "," + runFields;
      continue;
    }
    // The panel's own colours first, in a row without a profile.
    const ProfileVerdict native = JudgeNative(result.native, summary.tolerances.panel());
    text += start + "," + VerdictName(native.verdict);
    for (const MetricColumn& column : kMetricColumns) {
      text += "," + (column.value == &ProfileMetrics::contrast
                         ? LotNumber(result.native.contrast, column.decimals)
                         : std::string());
    }
    text += ",," + CsvField(native.reason) + "," +
            CsvField(LimitsText(summary.tolerances.panel())) + runFields;
    for (const ProfileMetrics& m : result.profiles) {
      const ProfileVerdict verdict = Judge(m, summary.tolerances.For(m.profile));
      text += start + CsvField(m.profile) + "," + VerdictName(verdict.verdict);
      for (const MetricColumn& column : kMetricColumns)
        text += "," + LotNumber(m.*column.value, column.decimals);
      text += std::string(",") + BasisName(m) + "," + CsvField(verdict.reason) + "," +
              CsvField(LimitsText(summary.tolerances.For(m.profile))) + runFields;
    }
  }
  return text;
}

std::string ComposeLotJson(const LotSummary& summary) {
  const LotCounts counts = CountVerdicts(summary);
  std::string text = "{\n";
  // About what a panel of eight profiles takes, so that the text is not
  // copied over and over as it grows.
  text.reserve(512 + summary.panels.size() * 2304);
  text += "  \"schema_version\": " + std::to_string(kLotSchemaVersion) + ",\n";
  text += JsonRun(summary);
  text += "  \"panels\": " + std::to_string(summary.panels.size()) + ",\n";
  text += "  \"pass\": " + std::to_string(counts.pass) + ",\n";
  text += "  \"retest\": " + std::to_string(counts.retest) + ",\n";
  text += "  \"fail\": " + std::to_string(counts.fail) + ",\n";
  text += "  \"error\": " + std::to_string(counts.error) + ",\n";
  text += "  \"lot\": [";
  for (std::size_t i = 0; i < summary.panels.size(); ++i) {
    const LotPanel& panel = summary.panels[i];
    const PanelResult& result = summary.results[i];
    text += i == 0 ? "\n" : ",\n";
    text += "    {\"panel\": " + JsonString(panel.name) + ", \"identifier\": " + JsonString(panel.id) +
            ", \"source\": " + JsonString(panel.shown) + ", \"verdict\": \"" +
            VerdictName(PanelVerdict(result, summary.tolerances)) + "\"";
    if (!result.files.empty()) text += ",\n     \"files\": " + JsonFiles(result.files);
    if (!result.calibrated) {
      text += ", \"reason\": " + JsonString(result.failure) + "}";
      continue;
    }
    const PanelNative& n = result.native;
    text += ",\n     \"native\": {\"white\": " + JsonPair(n.white) +
            ", \"white_luminance\": " + JsonNumber(n.whiteY, 2) + ", \"red\": " +
            JsonPair(n.primaries[0]) + ", \"green\": " + JsonPair(n.primaries[1]) +
            ", \"blue\": " + JsonPair(n.primaries[2]) + ", \"black\": [" +
            JsonNumber(n.black.x, 5) + ", " + JsonNumber(n.black.y, 5) + ", " +
            JsonNumber(n.black.Y, 4) + "], \"contrast\": " + JsonNumber(n.contrast, 1) + "},\n";
    const ProfileVerdict native = JudgeNative(n, summary.tolerances.panel());
    text += "     \"native_verdict\": \"" + std::string(VerdictName(native.verdict)) +
            "\", \"native_reason\": " + JsonString(native.reason) + ",\n";
    if (!result.notes.empty()) {
      text += "     \"notes\": [";
      for (std::size_t k = 0; k < result.notes.size(); ++k)
        text += (k == 0 ? "" : ", ") + JsonString(result.notes[k]);
      text += "],\n";
    }
    text += "     \"profiles\": [";
    for (std::size_t p = 0; p < result.profiles.size(); ++p) {
      const ProfileMetrics& m = result.profiles[p];
      const ProfileVerdict verdict = Judge(m, summary.tolerances.For(m.profile));
      text += p == 0 ? "\n" : ",\n";
      text += "       {\"profile\": " + JsonString(m.profile) + ", \"verdict\": \"" +
              VerdictName(verdict.verdict) + "\"";
      for (const MetricColumn& column : kMetricColumns) {
        text += std::string(", \"") + column.name + "\": " + JsonNumber(m.*column.value, column.decimals);
      }
      text += ", \"white_delta_e2000_likely\": " + JsonRange(m.likelyWhiteDeltaE) +
              ", \"mean_grey_delta_e2000_likely\": " + JsonRange(m.likelyMeanGreyDeltaE);
      // Only a measured profile says so: a lot without verification readings
      // reads as it did.
      if (m.measured) {
        text += ", \"basis\": \"measured\", \"contradiction\": " + JsonString(m.contradiction);
      }
      text += ", \"reason\": " + JsonString(verdict.reason) + "}";
    }
    text += "]}";
  }
  text += "\n  ]";
  if (summary.line) {
    std::string line = LineChartsJson(*summary.line);
    line.pop_back();
    for (std::size_t at = line.find('\n'); at != std::string::npos; at = line.find('\n', at + 3)) {
      line.insert(at + 1, "  ");
    }
    text += ",\n  \"line\": " + line;
  }
  text += "\n}\n";
  return text;
}

bool WriteLotSummary(Failure& failure, const LotSummary& summary, const std::string& output) {
  // One text at a time: for a lot of 10,000 panels lot.json alone is some
  // 20 MB.
  for (const SummaryFile& file : kSummaryFiles) {
    const std::string path = JoinPath(output, file.name);
    if (const FileResult written = ReplaceTextFile(path, file.compose(summary)); !written) {
      return failure.Set(FailureKind::kOutput, written.With("cannot write the lot summary"), path);
    }
  }
  return true;
}

std::vector<std::string> LotFilesIn(const std::string& output) {
  std::vector<std::string> paths;
  for (const SummaryFile& file : kSummaryFiles) paths.push_back(JoinPath(output, file.name));
  paths.push_back(JoinPath(output, kLotJournalName));
  return paths;
}

bool RemoveLotSummary(Failure& failure, const std::string& output) {
  std::vector<std::string> names;
  for (const SummaryFile& file : kSummaryFiles) names.push_back(file.name);
  RemoveLeftOverTemporaries(output, names);
  for (auto name = names.rbegin(); name != names.rend(); ++name) {
    const std::string path = JoinPath(output, *name);
    if (const FileResult removed = RemoveFileIfPresent(path); !removed) {
      return failure.Set(FailureKind::kOutput,
                         removed.With("cannot remove the earlier lot summary"), path);
    }
  }
  return true;
}

}  // namespace lutorix
