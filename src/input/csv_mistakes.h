// The common ways a spreadsheet's export differs from a measurement CSV
// (UTF-16 text, lines ending in CR alone, a header line, semicolons or tabs
// between fields, quoted fields, decimal commas, a column of notes) and of
// a wrong file given as one (INI text), told apart from the fields of the
// first line that does not read, so that the failure names the cause and
// the fix.
#pragma once

#include <string>
#include <vector>

namespace lutorix {

// What is wrong with a line whose fields do not read as six numbers, and
// what to do, when a common mistake explains it; "" otherwise. `firstLine`:
// no line with fields comes before it. A UTF-8 byte-order mark at the start
// of the file is no mistake: it lies in the R column, which is not read.
std::string ExplainCsvMistake(const std::vector<std::string>& fields, bool firstLine);

// The same for any CSV of numbers, whatever its field count: UTF-16 text,
// lines ending in CR alone, semicolons or tabs between fields, INI text, a
// header line, quoted fields (decimal commas and extra columns cannot be
// told from more fields).
std::string ExplainTextDialect(const std::vector<std::string>& fields, bool firstLine);

// True when `text` (a file's beginning, or its first field) starts, after
// a UTF-8 byte-order mark and blanks, with "[": an INI section line, as in a
// gm_1.ini.
bool StartsLikeIni(const std::string& text);

}  // namespace lutorix
