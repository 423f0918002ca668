// The program's fixed texts: the 54 entries of the message table (fatal
// messages, report titles, progress texts, help lines), the banner that
// opens every report and the dashed rule under each report heading.
// All texts are Shift-JIS bytes.
#pragma once

#include <array>

namespace quorix {

inline constexpr int MESSAGE_COUNT = 54;
extern const std::array<const char*, MESSAGE_COUNT> MessageTable;

// Entry numbers used by name in the code.
enum MessageId : int {
    MSG_FILE_TOO_LARGE = 0,
    MSG_WORK_MEMORY = 1,
    MSG_OPTION_ERROR = 2,
    MSG_NO_INPUT_FILE = 3,
    MSG_WORK_FILE = 4,
    MSG_INPUT_OPEN = 5,
    MSG_OUTPUT_OPEN = 6,
    MSG_CONFIG_OPEN = 7,
    MSG_TOO_MANY_KEYWORDS = 8,
    MSG_PREPROCESS_ERROR = 9,
    MSG_FUNCTION_LIST_OPEN = 10,
    MSG_TITLE_NESTING = 11,
    MSG_TITLE_FUNCTION_XREF = 12,
    MSG_TITLE_CALL_TREE = 13,
    MSG_TITLE_CALL_SITES = 14,
    MSG_TITLE_DEFINITIONS = 15,
    MSG_TITLE_XREF = 16,
    MSG_TITLE_PREPROCESS = 17,
    MSG_TITLE_CONDITIONALS = 18,
    MSG_TITLE_INCLUDE_TREE = 19,
    MSG_TOO_MANY_OPEN_BRACES_ABOVE = 20,
    MSG_TOO_MANY_CLOSE_BRACES_ABOVE = 21,
    MSG_TOO_MANY_OPEN_BRACES_FILE = 22,
    MSG_TOO_MANY_CLOSE_BRACES_FILE = 23,
    MSG_PROGRESS_PREPROCESS = 24,
    MSG_PROGRESS_EXTRACT = 25,
    MSG_PROGRESS_PROTOTYPES = 26,
    MSG_PROGRESS_NESTING = 27,
    MSG_PROGRESS_FUNCTION_XREF = 28,
    MSG_PROGRESS_CALL_TREE = 29,
    MSG_PROGRESS_DEFINITIONS = 30,
    MSG_PROGRESS_CALL_SITES = 31,
    MSG_PROGRESS_ALL_XREF = 32,
    MSG_PROGRESS_XREF = 33,
    MSG_PROGRESS_DONE = 34,
    MSG_PROGRESS_CONDITIONALS = 35,
    MSG_PROGRESS_INCLUDE_TREE = 36,
    MSG_HELP_FIRST = 37,
    MSG_HELP_END = 53,
};

// The version and author notice shared by the console banner, REPORT_BANNER
// and --version.
#define QUORIX_VERSION "1.0"
#define QUORIX_AUTHOR_NOTICE "by the QUORIX developers"

// First text of every report file.
inline constexpr const char* REPORT_BANNER =
    "【QUORIX：multi-function C source code analyzar】Ver " QUORIX_VERSION "   " QUORIX_AUTHOR_NOTICE "\n\n";

// 79 dashes; each report says whether a line feed follows.
inline constexpr const char* RULE_LINE =
    "-------------------------------------------------------------------------------";

// The closing line of a run in which sources failed (--keep-going): how
// many failed and the name of the first.
// English: "%d source files failed (the first: %s)"
inline constexpr const char* FAILED_SOURCES_TEXT = "%d 個のソースファイルでエラーが発生しました（最初：%s）";

// The text the reports use when a run found no function.
inline constexpr const char* NO_FUNCTIONS_TEXT = "指定のソースファイルには関数がありません\n";

}  // namespace quorix
