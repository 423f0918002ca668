#include "driver/keep_going.hpp"

#include "common/format.hpp"
#include "common/messages.hpp"
#include "common/report_output.hpp"
#include "platform/output_file.hpp"
#include "platform/paths.hpp"

namespace quorix::driver {

namespace {

// The message as one line: without the line feeds a fatal text opens with.
std::string message_line(const std::string& shown, const std::string& text) {
    const size_t start = text.find_first_not_of('\n');
    return shown + ": " + (start == std::string::npos ? std::string() : text.substr(start)) + "\n";
}

// Adds the line to output_base.ERR, which gets its heading first when the
// failure came before the preprocessor made it.  A check report that
// cannot be written (it may be what failed) gets nothing.
void add_to_check_report(const RunContext& ctx, const std::string& output_base, const std::string& line) {
    bool is_new = false;
    auto out = platform::OutputFile::append(output_base + ".ERR", report_encoding(ctx), is_new);
    if (out == nullptr) return;
    if (is_new) {
        out->write(ctx.text(TXT_REPORT_BANNER));
        out->write(ctx.text(MSG_TITLE_PREPROCESS));
        out->write(RULE_LINE);
        out->write("\n");
    }
    out->write(line);
    out->close();
}

}  // namespace

void end_failed_source(RunState& run, const FoundSource& source, const std::string& output_base,
                       const std::string& text) {
    RunContext& ctx = run.ctx;
    ctx.console.write(text);
    if (ctx.options.mode(MODE_ERROR_REPORT)) add_to_check_report(ctx, output_base, message_line(source.shown, text));
    // The work file of the failed source is of no use to the next.
    if (run.work_folder_lock.held()) platform::remove_file(ctx.options.work_directory + WORK_FILE_NAME);
    if (run.failed_sources++ == 0) run.first_failed_source = source.shown;
}

bool write_failure_summary(RunState& run) {
    if (run.failed_sources == 0) return false;
    run.ctx.console.write(format(run.ctx.text(TXT_FAILED_SOURCES), run.failed_sources, run.first_failed_source.c_str()));
    run.ctx.console.write("\n\n");
    return true;
}

}  // namespace quorix::driver
