// The program's texts in each language it speaks, one table per language
// (texts_ja.hpp, texts_en.cpp) behind one lookup.  The Japanese table is
// the classic program's own bytes (Shift-JIS once compiled); the English
// table says the same things in plain ASCII, in the same layouts: a text
// that stands in a column or is moved back over by the cursor takes the
// same columns as its Japanese one.
//
// The run's language lives in the RunContext (--lang, else QUORIX_LANG,
// else Japanese); nothing here holds state.
#pragma once

#include <array>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace quorix {

enum class Language { Japanese, English };

// The language a --lang value or QUORIX_LANG names ("ja", "en"); none for
// any other word.
std::optional<Language> language_named(std::string_view name);

// Every text.  The first 54 are the entries of the classic message table,
// in its order (fatal messages, report titles, progress texts, help lines).
enum TextId : int {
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

    // The console.
    TXT_CONSOLE_BANNER = 54,  // the banner line at every start
    TXT_PROCESSING_SOURCE,   // in front of each source's name
    TXT_TOTALLING,           // before the run-wide reports
    TXT_WARNING_UNLISTED_FILE,     // a --files-from line that names no file (%s)
    TXT_WARNING_UNDEFINED_LISTED,  // a -f name that no source defines (%s)
    TXT_FAILED_SOURCES,      // "%d", "%s": --keep-going's closing line, the count and the first

    // Report headings and texts.
    TXT_REPORT_BANNER,       // the first text of every report
    TXT_NO_FUNCTIONS,
    TXT_NO_INCLUDES,
    TXT_FUNCTION_ROOT,       // "%s": a call tree's root
    TXT_FUNCTION_UNDEFINED,  // "%s": a -f name without definition
    TXT_FUNCTION_NOT_FOUND,
    TXT_RECURSIVE,
    TXT_SEEN_ABOVE,
    TXT_FUNCTION_XREF_HEAD,  // "%s", "%4d": a function of the per-function cross-reference
    TXT_DEFINITION_COLUMNS,
    TXT_NO_PROTOTYPE,
    TXT_CALL_SITE_COLUMNS,
    TXT_LISTING_COLUMNS,
    TXT_SOURCE_ROOT,         // "%s": the include tree's source
    TXT_CALLERS_TITLE,
    TXT_CALLERS_PROGRESS,
    TXT_NO_CALLERS,

    // Failures of the run-wide reports, each naming its extension.
    TXT_TRE_OPEN_FAILURE,
    TXT_DEF_OPEN_FAILURE,
    TXT_USE_OPEN_FAILURE,
    TXT_XRF_OPEN_FAILURE,
    TXT_CLR_OPEN_FAILURE,

    // What follows a failure text to name its culprit, and the reasons.
    // The culprits are told in English runs: a Japanese run shows the
    // classic failure texts, which name none (the Japanese entries keep
    // the table whole).
    TXT_CULPRIT_SEPARATOR,
    TXT_REASON_MISSING,
    TXT_REASON_FOLDER_MISSING,
    TXT_REASON_NOT_READABLE,
    TXT_REASON_NOT_WRITABLE,
    TXT_REASON_IS_FOLDER,
    TXT_REASON_NOT_FOLDER,
    TXT_REASON_WRITE_FAILED,
    TXT_OUTPUT_FOLDER,       // "%s": the -o folder, as a culprit
    TXT_WORK_FOLDER_HINT,    // "%s": the work folder of [work] in "%s", the configuration
    TXT_UNKNOWN_OPTION,      // "%s": a long option the program does not know
    TXT_UNKNOWN_LETTER,      // "%s", "%s": an option letter and its argument
    TXT_DEPTH_DIGITS,        // "%s": a -t argument with more than digits
    TXT_OPTION_NEEDS_VALUE,  // "%s": a long option given without its value
    TXT_OPTION_NO_VALUE,     // "%s": a flag given a value
    TXT_KEYWORD_LIMIT,       // "%d", "%s": the most keywords, the configuration
    TXT_NO_FILE_ARGUMENT,    // no file argument, list or database was given
    TXT_NOTHING_MATCHES,
    TXT_SOURCES_OF,          // "%s": a file list or database, among the file arguments
    TXT_IN_INPUT_FOLDER,     // "%s": the -i folder the file arguments were looked for in
    TXT_WORK_FOLDER_DEFAULT,  // "%s": the current folder as the work folder, the configuration     // "%s": the file arguments, none of which matched a file

    // The source lists.
    TXT_FILE_LIST_FAILED,    // "%s": the --files-from list
    TXT_DATABASE_OPEN,       // "%s": the compilation database
    TXT_DATABASE_JSON,       // "%s", "%d", "%d": database, line, column
    TXT_DATABASE_NOT_ARRAY,  // "%s"
    TXT_DATABASE_ENTRY,      // "%s", "%d", "%s": database, entry number, what is wrong
    TXT_ENTRY_NOT_STRING,    // "%s": a member name
    TXT_ENTRY_ARGUMENTS,
    TXT_ENTRY_QUOTE,
    TXT_ENTRY_NOT_OBJECT,
    TXT_ENTRY_NO_FILE,
    TXT_ENTRY_FLAG,          // "%s": what is wrong with one flag
    TXT_FLAG_BAD_MACRO,      // "%s%s": flag and value
    TXT_FLAG_NO_VALUE,       // "%s": flag

    // The preprocessor's messages of the check report; "%s" stands for
    // the one argument.
    DIAG_CANNOT_OPEN,
    DIAG_DISK_FULL,
    DIAG_INCLUDE_TOO_DEEP,
    DIAG_CLOCK_DEVICE,
    DIAG_TEXT_AREA_FULL,
    DIAG_UNEXPECTED_END,
    DIAG_UNCLOSED_COMMENT,
    DIAG_MISSING_OPEN_PAREN,
    DIAG_MISSING_CLOSE_PAREN,
    DIAG_ARGUMENT_COUNT,
    DIAG_EXPANSION_TOO_DEEP,
    DIAG_INCLUDE_NO_QUOTE,
    DIAG_INCLUDE_NO_ANGLE,
    DIAG_INCLUDE_NO_NAME,
    DIAG_DEFINE_NO_NAME,
    DIAG_DEFINE_BAD_PARAMS,
    DIAG_UNDEF_NO_NAME,
    DIAG_NO_IF,
    DIAG_NO_ENDIF,
    DIAG_IF_TOO_DEEP,
    DIAG_EXPRESSION_ERROR,
    DIAG_EXPRESSION_CUT_SHORT,
    DIAG_DIVISION_BY_ZERO,
    DIAG_BAD_NUMBER,
    DIAG_IFDEF_NO_NAME,
    DIAG_LINE_NO_NUMBER,
    DIAG_UNKNOWN_DIRECTIVE,
    DIAG_UNDEFINED_MACRO,
    DIAG_ERROR_DIRECTIVE,
    DIAG_WARNING_DIRECTIVE,
    DIAG_INTERNAL_ERROR,
    DIAG_REDEFINED,
    DIAG_STARTS_WITH_PASTE,
    DIAG_ENDS_WITH_PASTE,
    DIAG_NO_PARAM_AFTER_HASH,
    DIAG_DEFINED_AS_MACRO,
    DIAG_PRELUDE_NAME,       // the name the command line's macros are located in

    TEXT_COUNT
};

inline constexpr int MESSAGE_COUNT = 54;
static_assert(TXT_CONSOLE_BANNER == MESSAGE_COUNT);

using TextTable = std::array<const char*, TEXT_COUNT>;

struct TextEntry {
    TextId id;
    const char* text;
};

// A table from its entries, each id once; an entry left out stays null
// (a test sees to it that none is).
constexpr TextTable make_text_table(std::initializer_list<TextEntry> entries) {
    TextTable table{};
    for (const TextEntry& e : entries) table[e.id] = e.text;
    return table;
}

extern const TextTable ENGLISH_TEXTS;

// The table of a language.
const TextTable& texts_of(Language language);

}  // namespace quorix
