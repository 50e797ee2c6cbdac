// What a records operation could not do, and which kind of failure it is:
// the target is not a database of the program's (exit 2), or it cannot be
// reached or written (exit 4).
#pragma once

#include <string>

namespace lutorix {

enum class RecordsFault {
  kInput,   // not a database of the program's, a newer schema, a target not understood
  kOutput,  // cannot be opened, reached or written
};

struct RecordsFailure {
  RecordsFault fault = RecordsFault::kOutput;
  std::string what;     // what failed
  std::string subject;  // the target, its password masked

  // Records the failure and returns false, so a step can `return failure->Set(...)`.
  bool Set(RecordsFault kind, const std::string& failed, const std::string& on) {
    fault = kind;
    what = failed;
    subject = on;
    return false;
  }
};

}  // namespace lutorix
