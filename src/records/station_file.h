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

namespace lutorix {

struct StationInfo {
  std::string name;
  std::string instrument;
  std::string operatorName;
};

// Reads the station file at `path` into `station`. False, with `error`
// saying what is wrong and where ("line 3: unknown key: instrumnet"), when
// the file cannot be read or is not of this form.
bool ReadStationFile(const std::string& path, StationInfo* station, std::string* error);

// The same for the file's text (LF or CR LF line ends).
bool ParseStationText(const std::string& text, StationInfo* station, std::string* error);

}  // namespace lutorix
