// The registry record of where binary measurements came from: the panel's
// PnP identifier and the measurement file read, under one fixed key of
// HKEY_LOCAL_MACHINE. The key is never created; without it nothing is
// recorded and nothing else changes.
#pragma once

#include <string>

#include "core/measurements.h"

namespace lutorix {

extern const char kSourceRecordKey[];

// Writes the value "PNPID". True when it was written.
bool RecordPanelId(std::string id);

// Writes the value "SourceData": the measurement file's path, or "Template".
bool RecordSourceData(std::string source);

// Writes what `record` holds, "SourceData" before "PNPID", each when it is
// there: the one writer of the record, called by the modes that read a
// binary source once the read is done. The results are not examined.
void WriteSourceRecord(const SourceRecord& record);

}  // namespace lutorix
