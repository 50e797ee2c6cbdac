// Builds without libpq's header (every Windows build): a PostgreSQL target
// is refused.
#include "records/database.h"
#include "records/target.h"

namespace lutorix {

bool OpenPostgresqlDatabase(Failure& failure, const std::string& target,
                            std::unique_ptr<Database>*) {
  return failure.Set(FailureKind::kInput,
                     "PostgreSQL databases (postgresql://) not available in this build",
                     MaskPasswords(target));
}

}  // namespace lutorix
