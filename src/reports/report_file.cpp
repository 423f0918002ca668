/*
 * Wraps the shared output helpers for run-wide reports, adding only the encoding taken from the
 * run context.
 */
#include "reports/report_file.hpp"

#include "common/report_output.hpp"

namespace quorix::reports {

std::unique_ptr<platform::OutputFile> create_report(const RunContext& ctx, const std::string& path,
                                                    TextId failure_text) {
    return create_output_or_fail(path, failure_text, report_encoding(ctx));
}

// Pass the text and path given to create_report, so both failures name the same report.
void close_report(platform::OutputFile& out, TextId failure_text, const std::string& path) {
    close_output_or_fail(out, failure_text, path);
}

}  // namespace quorix::reports
