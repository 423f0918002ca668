// The line-oriented protocol that editors speak to a cross-reference
// program they start themselves (Vim's cscopeprg): the program writes the
// prompt ">> ", reads one command line, answers, and prompts again.  A
// command is a digit and its argument: 0 symbol, 1 definition, 2 functions
// called by, 3 functions calling, 4 text, 6 extended regular expression,
// 7 file, 8 files including, 9 assignments.  An answer is the line
// "cscope: N lines" and N lines "path function line text".  "r" reads the
// database again, "q" (or the end of the input) ends.
#pragma once

#include <functional>
#include <istream>
#include <memory>
#include <ostream>

#include "query/index_reader.hpp"

namespace quorix::query {

using ReaderFactory = std::function<std::unique_ptr<IndexReader>()>;

// Serves commands from in until "q" or the end of in.  An error of one
// command (a malformed pattern, an unreadable database) answers it with no
// lines and leaves the message on errors.  Returns 0, or 2 when the
// database could not be opened at the start.
int serve_line_protocol(const ReaderFactory& open, std::istream& in, std::ostream& out, std::ostream& errors);

// The answer to one command line (without its line end) in the protocol's
// form, "cscope: N lines" first; a line that is no query answers with no
// lines.
std::string answer_command(IndexReader& reader, const std::string& command);

}  // namespace quorix::query
