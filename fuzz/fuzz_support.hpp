// What the fuzz targets share: a private folder that every run writes in,
// and one run of QUORIX through the driver's main function, as the program
// itself starts it, with the console rendered as a UTF-8 terminal would
// receive it.  A run that ends through a fatal error has ended the way a
// run may end; everything else (a crash, a sanitizer report, a hang) is a
// finding.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::fuzz {

// The folder of this fuzzing process: made at the first call and removed
// when the process ends.  Ends with '/'.  Every path a run writes is in it;
// the current directory is left alone (libFuzzer writes its corpus and
// findings relative to it), so an #include of a relative name may read
// from there: run_fuzz.sh runs each target in an empty folder.
const std::string& private_folder();

// Removes every file of the private folder except those named in keep.
void clear_private_folder(const std::vector<std::string>& keep);

void write_file(const std::string& path, std::string_view bytes);

// The configuration of the end-to-end tests: the reserved words of C as
// keywords, no include directory.
std::string test_configuration();

// Runs QUORIX with args (args[0] names the program, whose folder holds
// QUORIX.CFG).  Returns the exit status: 0 for a normal end, 1 after the
// help text or a fatal error.  The console text is returned in console.
int run_quorix(const std::vector<std::string>& args, std::string& console);

// The input without what reading a source takes out before any directive
// is seen (backslash-newline pairs, and NUL, 0x7F and 0xFF bytes), so that
// a directive name that only forms on reading is counted too.
std::string as_read(std::string_view input);

// How often word occurs in text.
std::size_t count_of(std::string_view text, std::string_view word);

// An upper bound on the tokens that macro replacement reads in the
// directive lines of text (as_read form): each identifier of a directive
// line other than #define counts as the tokens its macro stands for, the
// identifiers of the macro's body counted the same way (a macro inside its
// own replacement counts once).  Saturates at `limit`.
std::size_t expansion_work(std::string_view text, std::size_t limit);

}  // namespace quorix::fuzz
