// The registry record of where binary measurements came from: the panel's
// PnP identifier and the measurement file read, under one fixed key of
// HKEY_LOCAL_MACHINE. The key is never created; without it nothing is
// recorded and nothing else changes.
#pragma once

#include <string>

namespace lutorix {

extern const char kSourceRecordKey[];

// Writes the value "PNPID". True when it was written.
bool RecordPanelId(std::string id);

// Writes the value "SourceData": the measurement file's path, or "Template".
bool RecordSourceData(std::string source);

}  // namespace lutorix
