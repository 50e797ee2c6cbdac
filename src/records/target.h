// What a records target names: an SQLite file, or a PostgreSQL database
// given as a URI ("postgresql://user@host/lots") or as libpq's key=value
// words ("host=db1 dbname=lots user=line"). And the one way a target, or any
// text that may hold one, is shown: with its password masked.
#pragma once

#include <string>
#include <vector>

namespace lutorix {

enum class TargetKind { kSqlite, kPostgresql };

// PostgreSQL for a target starting with "postgresql://" or "postgres://", or
// whose first word is key=value with a key of lower-case letters and '_'
// ("host=..."); an SQLite file otherwise (a file whose name looks like
// key=value is given as ./name).
TargetKind KindOfTarget(const std::string& target);

// `text` with every password a connection string in it may carry replaced by
// "***": the password of a URI's user ("postgresql://user:***@host"), and the
// value of each password= (or sslpassword=) word or URI parameter, quoted or
// not.
std::string MaskPasswords(const std::string& text);

// The command line as one text for the records: the words joined by blanks,
// a word quoted ('...') when it is empty or holds a blank, a quote or a
// control character; passwords masked.
std::string CommandLineText(const std::vector<std::string>& words);

}  // namespace lutorix
