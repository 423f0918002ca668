// The preprocessor: it reads a source file and its included files, keeps
// macro definitions, conditional groups and the include record as a C
// preprocessor does, writes the work file (the main source line for line,
// with comments, literals, directive lines and skipped lines taken out and
// macros left unexpanded) and, with -E, the check report NAME.ERR.
//
// A Preprocessor holds only what outlasts one file: the run context, where
// input files and the time come from, and the include records of the last
// file.  Each preprocess_file reads its file in a session of its own
// (preprocessor/internal/), which starts afresh and is gone when the call
// returns.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "common/macro_facts.hpp"
#include "common/run_context.hpp"
#include "platform/clock.hpp"
#include "platform/input_file.hpp"
#include "platform/output_files.hpp"
#include "preprocessor/guarded_headers.hpp"
#include "preprocessor/include_record.hpp"
#include "preprocessor/macro_definition.hpp"
#include "preprocessor/macro_table.hpp"
#include "project/source_settings.hpp"

namespace quorix::preprocessor {

class Preprocessor {
public:
    explicit Preprocessor(const RunContext& ctx);
    Preprocessor(const Preprocessor&) = delete;
    Preprocessor& operator=(const Preprocessor&) = delete;

    // Writes the work file (and with -E output_base + ".ERR") from the
    // source source_name in source_folder (input_path in the first form).
    // The name is one component as the folder listing holds it; the source
    // is known by source_folder + source_name, and its quoted includes are
    // looked for first in source_folder.  The third form reads the source
    // with its own settings: its include folders, the macros set and the
    // files read before its first line; the others with the settings of
    // the classic run (the configured [include] folders only).
    void preprocess_file(const std::string& source_name, const std::string& work_path,
                         const std::string& output_base);
    void preprocess_file(const std::string& source_folder, const std::string& source_name,
                         const std::string& work_path, const std::string& output_base);
    void preprocess_file(const std::string& source_folder, const std::string& source_name,
                         const std::string& work_path, const std::string& output_base,
                         const project::SourceSettings& settings);

    // The #include records of the last file, in the order they were met,
    // until they are taken; the include tree listing takes them.
    const IncludeList& include_list() const { return include_list_; }
    IncludeList take_include_list() { return std::exchange(include_list_, {}); }
    // With RunContext::keep_macro_definitions, the #define directives of
    // the last file, until they are taken.
    MacroDefinitionList take_macro_definitions() { return std::exchange(macro_definitions_, {}); }
    // With --modern, what the last file's #define and #undef lines tell the
    // analysis, until taken.
    MacroFacts take_macro_facts() { return std::exchange(macro_facts_, {}); }
    // The lines of the last main source that skipped groups left out, kept
    // only after keep_skipped_lines (for the site); taken like the list.
    void keep_skipped_lines() { keep_skipped_lines_ = true; }
    SkippedLines take_skipped_lines() { return std::exchange(skipped_lines_, {}); }
    // Whether the last file expanded __DATE__ or __TIME__, so that what it
    // made holds the time of this run.
    bool clock_read() const { return clock_read_; }

    // Where input files come from (InputFile::open by default; the run
    // answers from its memory of the input folders), and, a test seam, the
    // clock read for __DATE__ and __TIME__.
    using InputOpener =
        std::function<std::unique_ptr<platform::InputFile>(const std::string& core_path, platform::InputKind kind)>;
    void set_input_opener(InputOpener opener) { opener_ = std::move(opener); }
    void set_clock(std::function<platform::LocalTime()> clock) { clock_ = std::move(clock); }
    // Where the work file and the check report are made (on disk by
    // default); files must outlast the calls that use it.
    void set_output_files(platform::OutputFiles& files) { output_files_ = &files; }
    // What the run knows of guarded headers, shared by every source of the
    // run (none by default: each source finds out for itself).
    void set_guarded_headers(GuardedHeaders* headers) { guarded_headers_ = headers; }
    // Test seam: called with the macro table when a file has been read,
    // before the table is released.
    void set_file_end_hook(std::function<void(const MacroTable&)> hook) { file_end_hook_ = std::move(hook); }

    // Test seam: the value of expression as the condition of an #if line
    // in a source of its own named "EXPR"; messages go to
    // output_base + ".ERR" with -E.
    std::int64_t evaluate_expression_for_test(const std::string& expression, const std::string& output_base);

private:
    const RunContext& ctx_;
    InputOpener opener_;
    std::function<platform::LocalTime()> clock_;
    platform::OutputFiles* output_files_ = &platform::disk_output_files();
    std::function<void(const MacroTable&)> file_end_hook_;
    GuardedHeaders* guarded_headers_ = nullptr;
    IncludeList include_list_;
    MacroDefinitionList macro_definitions_;
    MacroFacts macro_facts_;
    bool keep_skipped_lines_ = false;
    SkippedLines skipped_lines_;
    bool clock_read_ = false;
};

}  // namespace quorix::preprocessor
