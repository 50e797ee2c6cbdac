#include "platform/local_time.h"

namespace lutorix {

bool LocalTimeOf(std::time_t moment, std::tm* out) {
#ifdef _WIN32
  return localtime_s(out, &moment) == 0;
#else
  return localtime_r(&moment, out) != nullptr;
#endif
}

bool UtcTimeOf(std::time_t moment, std::tm* out) {
#ifdef _WIN32
  return gmtime_s(out, &moment) == 0;
#else
  return gmtime_r(&moment, out) != nullptr;
#endif
}

}  // namespace lutorix
