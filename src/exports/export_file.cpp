/*
 * Opens and closes export files through the common output-or-fail calls, giving both the same
 * failure text, the output-file message followed by the path.
 */
#include "exports/export_file.hpp"

#include "common/messages.hpp"
#include "common/report_output.hpp"

namespace quorix::exports {

namespace {

std::string failure_text(const std::string& path) { return std::string(MessageTable[MSG_OUTPUT_OPEN]) + "：" + path; }

}  // namespace

std::unique_ptr<platform::OutputFile> create_export(const std::string& path) {
    return create_output_or_fail(path, failure_text(path), platform::TextEncoding::ShiftJis);
}

void close_export(platform::OutputFile& out, const std::string& path) { close_output_or_fail(out, failure_text(path)); }

}  // namespace quorix::exports
