// What a failed step could not do, for the driver to report: `what` says
// what failed, `subject` names the path or value.
#pragma once

#include <string>

namespace lutorix {

// Which kind of failure it is, where the step that failed knows it better
// than its caller (a records database that is not one of the program's, or
// one that cannot be reached): the driver tells bad input and an output that
// cannot be written by their exit codes. kUnstated leaves it to the caller.
enum class FailureKind {
  kUnstated,
  kInput,   // not what it should be: a file or target not understood
  kOutput,  // cannot be opened, reached or written
};

struct Failure {
  std::string what;
  std::string subject;
  FailureKind kind = FailureKind::kUnstated;

  // Records what failed on what and returns false, so a step can
  // `return failure.Set(...)`.
  bool Set(const std::string& failed, const std::string& on) {
    return Set(FailureKind::kUnstated, failed, on);
  }

  // The same, with the kind of failure it is.
  bool Set(FailureKind failedKind, const std::string& failed, const std::string& on) {
    kind = failedKind;
    what = failed;
    subject = on;
    return false;
  }
};

}  // namespace lutorix
