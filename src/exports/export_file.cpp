/*
 * Opens and closes the file an export is written to, turning a failure at either end into a
 * FatalError. Both functions report through one helper that does not return, so create_export
 * never hands back a null pointer and close_export returns only after a successful close.
 */
#include "exports/export_file.hpp"

#include "common/culprit.hpp"
#include "common/fatal.hpp"
#include "common/messages.hpp"
#include "platform/path_problem.hpp"

namespace quorix::exports {

namespace {

// The Japanese text names the export's path; the English one also why it
// failed.
[[noreturn]] void export_failure(const std::string& path, const std::string& english_culprit) {
    throw FatalError(std::string(MessageTable[MSG_OUTPUT_OPEN]) + MessageTable[TXT_CULPRIT_SEPARATOR] + path,
                     std::string(ENGLISH_TEXTS[MSG_OUTPUT_OPEN]) + ENGLISH_TEXTS[TXT_CULPRIT_SEPARATOR] +
                         english_culprit);
}

}  // namespace

std::unique_ptr<platform::OutputFile> create_export(const std::string& path) {
    auto out = platform::OutputFile::create(path, platform::TextEncoding::ShiftJis);
    if (out == nullptr) export_failure(path, writing_culprit(path));
    return out;
}

void close_export(platform::OutputFile& out, const std::string& path) {
    // The writers do not test write() themselves, so a failed write is reported here.
    if (!out.close())
        export_failure(path, fill_text(Language::English, TXT_REASON_WRITE_FAILED, platform::shown_path(path)));
}

}  // namespace quorix::exports
