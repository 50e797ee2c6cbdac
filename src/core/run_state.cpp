#include "core/run_state.h"

namespace lutorix {

RunState::RunState(bool sevenBit)
    : scale(LevelScale::For(sevenBit)), controlCurves(InitialControlCurves(scale)) {}

bool RunState::Fail(const std::string& what, const std::string& subject) {
  return failure.Set(what, subject);
}

}  // namespace lutorix
