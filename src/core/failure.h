// What a failed step could not do, for the driver to report: `what` says
// what failed, `subject` names the path or value.
#pragma once

#include <string>

namespace lutorix {

struct Failure {
  std::string what;
  std::string subject;

  // Records what failed on what and returns false, so a step can
  // `return failure.Set(...)`.
  bool Set(const std::string& failed, const std::string& on) {
    what = failed;
    subject = on;
    return false;
  }
};

}  // namespace lutorix
