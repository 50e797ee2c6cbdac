// Where a run was made, for its records: the station, its instrument and the
// operator, from a small INI file kept at the station (examples/station.ini):
//
//   [station]
//   name = line 2, station 4
//   instrument = colorimeter, serial 0412
//   operator = night shift
//
// Lines are "key = value", "[station]", blank, or comments starting with ';'
// or '#'; every key is optional and a value may be empty. Another section
// or key, a key before [station], a value holding a control character or a
// file larger than 64 KiB is an error naming the line.
#pragma once

#include <string>

#include "core/failure.h"

namespace lutorix {

struct StationInfo {
  std::string name;
  std::string instrument;
  std::string operatorName;
};

// Reads the station file at `path` into `station`. False, with `failure`
// saying what is wrong and where ("line 3: unknown key: instrumnet", on the
// path), when the file cannot be read or is not of this form.
[[nodiscard]] bool ReadStationFile(Failure& failure, const std::string& path, StationInfo* station);

// The same for the file's text (LF or CR LF line ends); the failure names no
// path.
[[nodiscard]] bool ParseStationText(Failure& failure, const std::string& text,
                                    StationInfo* station);

}  // namespace lutorix
