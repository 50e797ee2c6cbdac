// Builds without libpq's header (every Windows build): a PostgreSQL target
// is refused.
#include "records/database.h"
#include "records/target.h"

namespace lutorix {

bool OpenPostgresqlDatabase(const std::string& target, std::unique_ptr<Database>*, RecordsFailure* failure) {
  return failure->Set(RecordsFault::kInput, "PostgreSQL databases (postgresql://) not available in this build",
                      MaskPasswords(target));
}

}  // namespace lutorix
