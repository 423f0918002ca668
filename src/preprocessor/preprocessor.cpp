// The preprocessor's face: each call makes the session that reads one
// file, and keeps what the caller reads after it.
#include "preprocessor/preprocessor.hpp"

#include "preprocessor/internal/file_session.hpp"

namespace quorix::preprocessor {

namespace {

// One object for the whole program, so the reference handed to a session stays valid for as long
// as that session lives.
const project::SourceSettings CLASSIC_SETTINGS;

}  // namespace

// ctx is kept by reference and read again on each call, so it must outlast this object.
Preprocessor::Preprocessor(const RunContext& ctx)
    : ctx_(ctx),
      opener_([](const std::string& path, platform::InputKind kind) { return platform::InputFile::open(path, kind); }),
      clock_(platform::local_time) {}

// The shorter forms only fill in an argument and pass on: this one the folder, the next the
// settings; the third does the work.
void Preprocessor::preprocess_file(const std::string& source_name, const std::string& work_path,
                                   const std::string& output_base) {
    preprocess_file(ctx_.options.input_path, source_name, work_path, output_base);
}

void Preprocessor::preprocess_file(const std::string& source_folder, const std::string& source_name,
                                   const std::string& work_path, const std::string& output_base) {
    preprocess_file(source_folder, source_name, work_path, output_base, CLASSIC_SETTINGS);
}

void Preprocessor::preprocess_file(const std::string& source_folder, const std::string& source_name,
                                   const std::string& work_path, const std::string& output_base,
                                   const project::SourceSettings& settings) {
    // Results the caller has not taken are lost here. Clearing all four also leaves a list empty,
    // not stale, when its recording is off below.
    include_list_.clear();
    macro_definitions_.clear();
    macro_facts_ = {};
    skipped_lines_.clear();
    // The clock is called once per file, whether or not the source uses the time.
    FileSession file(ctx_, opener_, *output_files_, clock_(), include_list_, settings, guarded_headers_);
    if (ctx_.keep_macro_definitions) file.record_macro_definitions(macro_definitions_);
    // Only the function analysis reads them.
    if (ctx_.extended.modern && ctx_.options.output(FUNCTION_OUTPUTS | OUT_FUNCTION_XREF))
        file.record_macro_facts(&macro_facts_);
    if (keep_skipped_lines_) file.record_skipped_lines(&skipped_lines_);
    // If preprocess leaves by an exception, clock_read() then answers false instead of repeating
    // the previous file's answer.
    clock_read_ = false;
    file.preprocess(source_folder, source_name, work_path, output_base);
    clock_read_ = file.clock_read();
    // The table goes with the session on return, so a hook must not keep the reference.
    if (file_end_hook_) file_end_hook_(file.macros());
}

std::int64_t Preprocessor::evaluate_expression_for_test(const std::string& expression,
                                                        const std::string& output_base) {
    // Only the include list starts afresh; the other records and clock_read_ stay as the last
    // preprocess_file left them.
    include_list_.clear();
    FileSession file(ctx_, opener_, *output_files_, clock_(), include_list_, CLASSIC_SETTINGS);
    return file.evaluate(expression, output_base);
}

}  // namespace quorix::preprocessor
