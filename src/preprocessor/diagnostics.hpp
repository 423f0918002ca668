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

#include "common/run_context.hpp"
#include "platform/output_files.hpp"

namespace quorix::preprocessor {

class IncludeStack;

// The preprocessor's messages; "%s" stands for the one argument.
namespace msg {
inline constexpr const char* CANNOT_OPEN = "ファイル %s がオープンできません";
inline constexpr const char* DISK_FULL = "ディスクが一杯です";
inline constexpr const char* INCLUDE_TOO_DEEP = "#include のネストが深すぎます";
inline constexpr const char* CLOCK_DEVICE = "#include に CLOCK デバイス名を使用しています";
inline constexpr const char* TEXT_AREA_FULL = "マクロ定義が大きすぎます";
inline constexpr const char* UNEXPECTED_END = "期待しないファイルの終り";
inline constexpr const char* UNCLOSED_COMMENT = "コメントが閉じていません";
inline constexpr const char* MISSING_OPEN_PAREN = "マクロ %s の ( がありません";
inline constexpr const char* MISSING_CLOSE_PAREN = "マクロ %s の ) がありません";
inline constexpr const char* ARGUMENT_COUNT = "マクロ %s のパラメタの数が合っていません";
inline constexpr const char* EXPANSION_TOO_DEEP = "マクロのネストが深すぎます";
inline constexpr const char* INCLUDE_NO_QUOTE = "#include の \" がありません";
inline constexpr const char* INCLUDE_NO_ANGLE = "#include の > がありません";
inline constexpr const char* INCLUDE_NO_NAME = "#include のファイル名がありません";
inline constexpr const char* DEFINE_NO_NAME = "#define のマクロ名がありません";
inline constexpr const char* DEFINE_BAD_PARAMS = "#define のマクロのパラメタ定義に誤りがあります";
inline constexpr const char* UNDEF_NO_NAME = "#undef に名前がありません";
inline constexpr const char* NO_IF = "#if がありません";
inline constexpr const char* NO_ENDIF = "#endif がありません";
inline constexpr const char* IF_TOO_DEEP = "#if/#ifdef のネストが深すぎます";
inline constexpr const char* EXPRESSION_ERROR = "#if または #elif 中の %s の近くに誤りがあります";
inline constexpr const char* EXPRESSION_CUT_SHORT = "#if または #elif の式が行の終わりで途切れています";
inline constexpr const char* DIVISION_BY_ZERO = "#if または #elif 中にゼロ除算があります";
inline constexpr const char* BAD_NUMBER = "%s は不正な数です";
inline constexpr const char* IFDEF_NO_NAME = "#ifdef に名前がありません";
inline constexpr const char* LINE_NO_NUMBER = "#line に行番号がありません";
inline constexpr const char* UNKNOWN_DIRECTIVE = "#%s というプリプロセッサ文はありません";
inline constexpr const char* UNDEFINED_MACRO = "マクロ %s が未定義です";
inline constexpr const char* ERROR_DIRECTIVE = "#error: %s";
inline constexpr const char* WARNING_DIRECTIVE = "警告: #warning: %s";
inline constexpr const char* INTERNAL_ERROR = "プリプロセス処理のバグと思われます";
inline constexpr const char* REDEFINED = "警告: マクロ %s が再定義されました";
inline constexpr const char* STARTS_WITH_PASTE = "警告: マクロ %s は ## で始まっています";
inline constexpr const char* ENDS_WITH_PASTE = "警告: マクロ %s は ## で終わっています";
inline constexpr const char* NO_PARAM_AFTER_HASH = "警告: マクロ %s において # の後にパラメタが来ていません";
inline constexpr const char* DEFINED_AS_MACRO = "警告: %s をマクロとして定義しています";
}  // namespace msg

class Diagnostics {
public:
    // Messages without a location prefix.
    explicit Diagnostics(const RunOptions& options) : options_(options) {}
    // Messages located in the frames of the open input files.
    Diagnostics(const RunOptions& options, const IncludeStack& files) : options_(options), files_(&files) {}

    // Creates the check report and writes its heading; with -E only.
    void open_report(const std::string& path, platform::TextEncoding encoding, platform::OutputFiles& files);
    // Closes the report; a failed close ends the run (its own message
    // cannot be written any more).
    void close_report();

    // A warning at the current input file; no prefix when none is open.
    void warning(const char* text, std::string_view arg = {});
    // An error at the current input position: the current file, else the
    // main source's final line, else no prefix.
    void error(const char* text, std::string_view arg = {});
    // An error at a given location; no prefix when file is null.
    void error_at(const char* text, std::string_view arg, const std::string* file, int line);
    // The error line, then the end of the run.
    [[noreturn]] void fatal(const char* text, std::string_view arg = {});
    [[noreturn]] void fatal_at(const char* text, std::string_view arg, const std::string* file, int line);

private:
    void write_line(const std::string* file, int line, const char* text, std::string_view arg);

    const RunOptions& options_;
    const IncludeStack* files_ = nullptr;
    std::unique_ptr<platform::OutputFile> report_;
};

}  // namespace quorix::preprocessor
