// What the preprocessor reports about a source: errors, warnings and fatal
// errors, each one line of the check report NAME.ERR with an optional
// location prefix "file line: ".  Lines are written only with -E; without
// it errors and warnings vanish and processing goes on exactly the same.
// A fatal error writes its line first and then ends the run with message
// table entry 9.  The complete list of the preprocessor's messages is here.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "common/run_context.hpp"
#include "common/texts_ja.hpp"
#include "platform/output_files.hpp"

namespace quorix::preprocessor {

class IncludeStack;

// The preprocessor's messages, entries of the text table of the run's
// language (common/texts.hpp); "%s" stands for the one argument.
namespace msg {
inline constexpr TextId CANNOT_OPEN = DIAG_CANNOT_OPEN;
inline constexpr TextId DISK_FULL = DIAG_DISK_FULL;
inline constexpr TextId INCLUDE_TOO_DEEP = DIAG_INCLUDE_TOO_DEEP;
inline constexpr TextId CLOCK_DEVICE = DIAG_CLOCK_DEVICE;
inline constexpr TextId TEXT_AREA_FULL = DIAG_TEXT_AREA_FULL;
inline constexpr TextId UNEXPECTED_END = DIAG_UNEXPECTED_END;
inline constexpr TextId UNCLOSED_COMMENT = DIAG_UNCLOSED_COMMENT;
inline constexpr TextId MISSING_OPEN_PAREN = DIAG_MISSING_OPEN_PAREN;
inline constexpr TextId MISSING_CLOSE_PAREN = DIAG_MISSING_CLOSE_PAREN;
inline constexpr TextId ARGUMENT_COUNT = DIAG_ARGUMENT_COUNT;
inline constexpr TextId EXPANSION_TOO_DEEP = DIAG_EXPANSION_TOO_DEEP;
inline constexpr TextId INCLUDE_NO_QUOTE = DIAG_INCLUDE_NO_QUOTE;
inline constexpr TextId INCLUDE_NO_ANGLE = DIAG_INCLUDE_NO_ANGLE;
inline constexpr TextId INCLUDE_NO_NAME = DIAG_INCLUDE_NO_NAME;
inline constexpr TextId DEFINE_NO_NAME = DIAG_DEFINE_NO_NAME;
inline constexpr TextId DEFINE_BAD_PARAMS = DIAG_DEFINE_BAD_PARAMS;
inline constexpr TextId UNDEF_NO_NAME = DIAG_UNDEF_NO_NAME;
inline constexpr TextId NO_IF = DIAG_NO_IF;
inline constexpr TextId NO_ENDIF = DIAG_NO_ENDIF;
inline constexpr TextId IF_TOO_DEEP = DIAG_IF_TOO_DEEP;
inline constexpr TextId EXPRESSION_ERROR = DIAG_EXPRESSION_ERROR;
inline constexpr TextId EXPRESSION_CUT_SHORT = DIAG_EXPRESSION_CUT_SHORT;
inline constexpr TextId DIVISION_BY_ZERO = DIAG_DIVISION_BY_ZERO;
inline constexpr TextId BAD_NUMBER = DIAG_BAD_NUMBER;
inline constexpr TextId IFDEF_NO_NAME = DIAG_IFDEF_NO_NAME;
inline constexpr TextId LINE_NO_NUMBER = DIAG_LINE_NO_NUMBER;
inline constexpr TextId UNKNOWN_DIRECTIVE = DIAG_UNKNOWN_DIRECTIVE;
inline constexpr TextId UNDEFINED_MACRO = DIAG_UNDEFINED_MACRO;
inline constexpr TextId ERROR_DIRECTIVE = DIAG_ERROR_DIRECTIVE;
inline constexpr TextId WARNING_DIRECTIVE = DIAG_WARNING_DIRECTIVE;
inline constexpr TextId INTERNAL_ERROR = DIAG_INTERNAL_ERROR;
inline constexpr TextId REDEFINED = DIAG_REDEFINED;
inline constexpr TextId STARTS_WITH_PASTE = DIAG_STARTS_WITH_PASTE;
inline constexpr TextId ENDS_WITH_PASTE = DIAG_ENDS_WITH_PASTE;
inline constexpr TextId NO_PARAM_AFTER_HASH = DIAG_NO_PARAM_AFTER_HASH;
inline constexpr TextId DEFINED_AS_MACRO = DIAG_DEFINED_AS_MACRO;
}  // namespace msg

class Diagnostics {
public:
    // Messages without a location prefix, in the language of texts.
    explicit Diagnostics(const RunOptions& options, const TextTable& texts = JAPANESE_TEXTS)
        : options_(options), texts_(texts) {}
    // Messages located in the frames of the open input files.
    Diagnostics(const RunOptions& options, const IncludeStack& files, const TextTable& texts = JAPANESE_TEXTS)
        : options_(options), texts_(texts), files_(&files) {}

    // Creates the check report and writes its heading; with -E only.
    void open_report(const std::string& path, platform::TextEncoding encoding, platform::OutputFiles& files);
    // Closes the report; a failed close ends the run (its own message
    // cannot be written any more).
    void close_report();

    // A warning at the current input file; no prefix when none is open.
    void warning(TextId text, std::string_view arg = {});
    // An error at the current input position: the current file, else the
    // main source's final line, else no prefix.
    void error(TextId text, std::string_view arg = {});
    // An error at a given location; no prefix when file is null.
    void error_at(TextId text, std::string_view arg, const std::string* file, int line);
    // The error line, then the end of the run.
    [[noreturn]] void fatal(TextId text, std::string_view arg = {});
    [[noreturn]] void fatal_at(TextId text, std::string_view arg, const std::string* file, int line);

private:
    // The line of a message without its line feed, in the language of texts.
    static std::string composed(const std::string* file, int line, TextId text, std::string_view arg,
                                const TextTable& texts);
    // Where report_error puts an error: the current file, else the main
    // source's final line, else nowhere (null).
    std::pair<const std::string*, int> error_location() const;
    void write_line(const std::string* file, int line, TextId text, std::string_view arg);

    const RunOptions& options_;
    const TextTable& texts_;
    const IncludeStack* files_ = nullptr;
    std::unique_ptr<platform::OutputFile> report_;
};

}  // namespace quorix::preprocessor
