// The per-function collector of the -X report: given each character of a
// function's parameter list, old-style declarations and body in turn, it
// gathers the identifiers that are not keywords into the function's own
// tree, a name followed by '(' with the call mark "()".
#pragma once

#include "analysis/scanner.hpp"
#include "analysis/xref_tree.hpp"
#include "platform/input_file.hpp"

namespace quorix::reports {

// The call mark appended to a name that a '(' follows.
inline constexpr const char* CALL_MARK = "()";

struct FunctionXref {
    analysis::Scanner& scanner;
    analysis::FileXref function_names;  // the function being read; emptied for each candidate
};

// c is the character just read from in (and counted by the caller).  A
// name starts where c is an identifier start not preceded by an identifier
// character; it is read whole and recorded at the current line.  A '#'
// starts comment text, which is consumed up to the end of its line.
// Afterwards the scanner's previous_character is the character standing
// just before the next one to be read.
void collect_function_identifier(FunctionXref& xref, int c, platform::InputFile& in);

}  // namespace quorix::reports
