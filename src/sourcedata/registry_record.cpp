#include "sourcedata/registry_record.h"

#include "platform/registry.h"

namespace lutorix {

const char kSourceRecordKey[] = "Software\\Brellix\\Kavex Vivora\\Lutorix";

bool RecordPanelId(std::string id) { return SetMachineStringValue(kSourceRecordKey, "PNPID", id); }

bool RecordSourceData(std::string source) {
  return SetMachineStringValue(kSourceRecordKey, "SourceData", source);
}

void WriteSourceRecord(const SourceRecord& record) {
  if (record.sourceData) RecordSourceData(*record.sourceData);
  if (record.panelId) RecordPanelId(*record.panelId);
}

}  // namespace lutorix
