// What a failed step could not do, for the driver to report: `what` says
// what failed, `subject` names the path or value.
#pragma once

#include <string>

namespace lutorix {

struct Failure {
  std::string what;
  std::string subject;
};

}  // namespace lutorix
