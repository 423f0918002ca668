// Creating and closing a report file, in the run's report encoding.  A
// report that cannot be created ends the run with its failure text; so does
// one whose writing failed (a full disk shows when the file is closed), so
// that a lost report is never reported as a finished run.
#pragma once

#include <memory>
#include <string>

#include "common/culprit.hpp"
#include "common/fatal.hpp"
#include "common/run_context.hpp"
#include "platform/output_file.hpp"
#include "platform/path_problem.hpp"

namespace quorix {

// The encoding of the run's reports: Shift-JIS, or UTF-8 with --utf8.
inline platform::TextEncoding report_encoding(const RunContext& ctx) {
    return ctx.extended.utf8 ? platform::TextEncoding::Utf8 : platform::TextEncoding::ShiftJis;
}

// The failure text is a table entry; the English one names the file and
// why it could not be made.
inline std::unique_ptr<platform::OutputFile> create_output_or_fail(const std::string& path, TextId failure,
                                                                   platform::TextEncoding encoding) {
    auto out = platform::OutputFile::create(path, encoding);
    if (out == nullptr) fatal_error(failure, writing_culprit(path));
    return out;
}

inline void close_output_or_fail(platform::OutputFile& out, TextId failure, const std::string& path) {
    if (!out.close()) fatal_error(failure, fill_text(Language::English, TXT_REASON_WRITE_FAILED, platform::shown_path(path)));
}

}  // namespace quorix
