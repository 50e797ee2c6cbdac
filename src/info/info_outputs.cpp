// --info on the files a lot or a report writes, and on a lot's tolerances
// file: what each is, in a sentence. They are described, not checked; a
// tolerances file is read as --lot reads it.
#include "info/info_parts.h"
#include "lot/tolerances.h"
#include "records/station_file.h"

namespace lutorix {

void InspectOwnOutput(FileKind kind, const std::string& bytes, InfoReport* report) {
  switch (kind) {
    case FileKind::kLotCsv:
      report->doc()["description"] =
          "the summary of a lot, written by --lot: one row per panel and profile with its "
          "verdict, metrics and reason";
      break;
    case FileKind::kLotJson:
      report->doc()["description"] =
          "the summary of a lot, written by --lot: the counts, and per panel its verdict, "
          "native colours, notes and profiles";
      break;
    case FileKind::kLotPage:
      report->doc()["description"] =
          "the summary page of a lot, written by --lot: counts, native whites, distributions of "
          "the metrics and the failing panels";
      break;
    case FileKind::kLotRecords:
      report->doc()["description"] =
          "the record of each panel of a lot, written by --lot as the panel finishes: one JSON "
          "object a line with its files' SHA-256, figures and verdicts";
      break;
    case FileKind::kStationFile: {
      report->doc()["description"] =
          "where a run is made, for its records: the station, instrument and operator "
          "(--station FILE)";
      StationInfo station;
      Failure failure;
      report->Check("station", ParseStationText(failure, bytes, &station)
                                   ? std::vector<std::string>{}
                                   : std::vector<std::string>{failure.what});
      break;
    }
    case FileKind::kReportPage:
      report->doc()["description"] =
          "a calibration report, written by --report: the measured panel and each profile's "
          "predicted grey";
      break;
    case FileKind::kTolerances: {
      report->doc()["description"] =
          "the limits of a lot's panels, per profile (--lot INPUT OUTPUT --tolerances FILE)";
      LotTolerances tolerances;
      Failure failure;
      report->Check("tolerances", tolerances.Parse(failure, bytes)
                                      ? std::vector<std::string>{}
                                      : std::vector<std::string>{failure.what});
      break;
    }
    default:
      break;
  }
}

}  // namespace lutorix
