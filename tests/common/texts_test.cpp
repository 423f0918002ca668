// The two text tables: every text there in both languages, the English
// texts as written here, plain ASCII that a --utf8 run writes unchanged,
// and in the layouts of the Japanese ones (the same columns, measured as a
// terminal shows them).
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "common/messages.hpp"
#include "common/texts.hpp"
#include "platform/console.hpp"
#include "platform/encoding.hpp"

namespace quorix {
namespace {

// The terminal columns of a Shift-JIS text, as a UTF-8 terminal shows it.
int terminal_width(std::string_view shift_jis) {
    // Widths are summed from the decoded UTF-8 and not from the Shift-JIS byte count, because the
    // two can differ: "★" is two bytes in Shift-JIS but is measured as one column.
    int columns = 0;
    platform::SjisDecoder decoder;
    decoder.decode(shift_jis, [&](std::string_view, std::string_view utf8) {
        columns += platform::terminal_columns(utf8);
    });
    return columns;
}

// The text before the first escape sequence.
std::string_view before_escape(std::string_view text) { return text.substr(0, text.find('\x1b')); }

// The columns at which the words of a heading begin.
std::vector<int> word_columns(std::string_view shift_jis) {
    std::vector<int> starts;
    // The column restarts at each newline, so the starts of all lines of a text go into one
    // vector, each counted from its own left edge.
    int column = 0;
    // False at the start, so a word in the very first column is recorded as beginning at 0.
    bool in_word = false;
    platform::SjisDecoder decoder;
    decoder.decode(shift_jis, [&](std::string_view bytes, std::string_view utf8) {
        // Several headings begin with a newline. Returning here keeps it from being counted as a
        // column or taken for the start of a word, so in "\nLine Nest" the word "Line" begins at 0
        // and "Nest" at 5.
        if (bytes == "\n") {
            column = 0;
            in_word = false;
            return;
        }
        // A blank of either width ends a word. A tab is not a blank here and would count as part
        // of a word, so headings measured this way have to be padded with spaces.
        const bool blank = bytes == " " || utf8 == "\xE3\x80\x80";  // the ideographic space
        // Only the step from blank to non-blank records a start. This has to come before the two
        // updates below: the column is still that of the character's left edge, and the flag still
        // tells about the character before it.
        if (!blank && !in_word) starts.push_back(column);
        in_word = !blank;
        // Blanks add their width too, otherwise the gaps between the words would vanish from the
        // columns.
        column += platform::terminal_columns(utf8);
    });
    return starts;
}

// Other tests here build strings straight from the entries, which is undefined for a null pointer;
// this one compares the pointers alone and names the id of each missing entry. An empty text
// passes.
TEST(Texts, EveryEntryIsThereInBothLanguages) {
    for (int id = 0; id < TEXT_COUNT; ++id) {
        EXPECT_NE(JAPANESE_TEXTS[id], nullptr) << "Japanese entry " << id;
        EXPECT_NE(ENGLISH_TEXTS[id], nullptr) << "English entry " << id;
    }
    // Addresses are compared, so texts_of has to give back the table itself; a copy with equal
    // texts would fail.
    EXPECT_EQ(&texts_of(Language::Japanese), &JAPANESE_TEXTS);
    EXPECT_EQ(&texts_of(Language::English), &ENGLISH_TEXTS);
}

// A name matches only as written in lower case. Anything else, the empty name included, gives no
// language instead of falling back to a default, so the caller has to deal with nullopt.
TEST(Texts, LanguagesByName) {
    EXPECT_EQ(language_named("ja"), Language::Japanese);
    EXPECT_EQ(language_named("en"), Language::English);
    EXPECT_EQ(language_named("EN"), std::nullopt);
    EXPECT_EQ(language_named(""), std::nullopt);
    EXPECT_EQ(language_named("fr"), std::nullopt);
}

// The comparison is by bytes, so these literals must be compiled to the same encoding as the
// table, which the helpers above decode as Shift-JIS. Trailing spaces count as well, since they
// are part of the progress text's width.
TEST(Texts, TheClassicNamesAreTheJapaneseTable) {
    EXPECT_STREQ(MessageTable[MSG_OPTION_ERROR], "\n\nオプション指定に誤りがあります");
    EXPECT_STREQ(MessageTable[MSG_PROGRESS_DONE], "★終了...                       ");
    EXPECT_STREQ(REPORT_BANNER, "【QUORIX：multi-function C source code analyzar】Ver 1.0   by the QUORIX developers\n\n");
    EXPECT_STREQ(NO_FUNCTIONS_TEXT, "指定のソースファイルには関数がありません\n");
}

// Each row names its entry by id, so the rows may stand in any order. A text without a row is not
// compared with anything by EnglishTextsAreAsWritten, so a new text needs a row of its own.
struct Expected {
    TextId id;
    const char* text;
};

// Every console step, every report heading and every kind of check report
// message, as the English table must say it.
const Expected ENGLISH[] = {
    // The console.
    {TXT_CONSOLE_BANNER, "\x1b[2J\x1b[7m[QUORIX: multi-function C source code analyzer] \x1b[36;7mVer 1.0   "
                         "by the QUORIX developers \x1b[0m\n"},
    {TXT_PROCESSING_SOURCE, "\nNow processing          "},
    {MSG_PROGRESS_CONDITIONALS, "* Writing #if nesting...        \x1b[32D"},
    {MSG_PROGRESS_PREPROCESS, "* Preprocessing...              \x1b[32D"},
    {MSG_PROGRESS_INCLUDE_TREE, "* Writing include tree...       \x1b[32D"},
    {MSG_PROGRESS_NESTING, "* Writing nesting...            \x1b[32D"},
    {MSG_PROGRESS_EXTRACT, "* Finding definitions, calls... \x1b[32D"},
    {MSG_PROGRESS_PROTOTYPES, "* Finding prototypes...         \x1b[32D"},
    {MSG_PROGRESS_FUNCTION_XREF, "* Cross-referencing functions...\x1b[32D"},
    {MSG_PROGRESS_XREF, "* Cross-referencing...          \x1b[32D"},
    {MSG_PROGRESS_DONE, "* Done...                       "},
    {TXT_TOTALLING, "\n\nNow totalling all the files...    "},
    {MSG_PROGRESS_CALL_TREE, "* Writing call tree..."},
    {MSG_PROGRESS_DEFINITIONS, "* Writing definitions...        \x1b[32D"},
    {MSG_PROGRESS_CALL_SITES, "* Writing call sites...         \x1b[32D"},
    {MSG_PROGRESS_ALL_XREF, "* Cross-referencing all files...\x1b[32D"},
    {TXT_CALLERS_PROGRESS, "* Writing callers tree...       \x1b[32D"},
    {TXT_WARNING_UNLISTED_FILE, "\nWarning: the file list line %s names no file"},
    {TXT_WARNING_UNDEFINED_LISTED, "\nWarning: the function list names %s, which no source defines"},
    // The reports.
    {TXT_REPORT_BANNER, "[QUORIX: multi-function C source code analyzer] Ver 1.0   by the QUORIX developers\n\n"},
    {MSG_TITLE_NESTING, "* Brace nesting listing\n"},
    {MSG_TITLE_FUNCTION_XREF, "* Cross-reference per function\n"},
    {MSG_TITLE_CALL_TREE, "* Function call tree\n"},
    {MSG_TITLE_CALL_SITES, "* Call lines of the used functions\n"},
    {MSG_TITLE_DEFINITIONS, "* Prototypes and function definitions\n"},
    {MSG_TITLE_XREF, "* Cross-reference of all given files\n"},
    {MSG_TITLE_PREPROCESS, "* Preprocessor check report\n"},
    {MSG_TITLE_CONDITIONALS, "* Conditional compilation nesting listing\n"},
    {MSG_TITLE_INCLUDE_TREE, "* Include tree\n"},
    {TXT_CALLERS_TITLE, "* Callers tree of the functions\n"},
    {TXT_DEFINITION_COLUMNS, "Prototype line        Definition  Function                    Prototype\n"},
    {TXT_NO_PROTOTYPE, "none"},
    {TXT_CALL_SITE_COLUMNS, "    Definition      Function               Called on lines\n"},
    {TXT_LISTING_COLUMNS, "\nLine Nest Open  Source list\n"},
    {TXT_FUNCTION_ROOT, "\n<<Function: %s>>\n"},
    {TXT_FUNCTION_UNDEFINED, "\n<<Function: %s>>"},
    {TXT_FUNCTION_NOT_FOUND, "\n    The function is not defined or was not found\n"},
    {TXT_RECURSIVE, "  <recursive>\n"},
    {TXT_SEEN_ABOVE, "  <see above>"},
    {TXT_FUNCTION_XREF_HEAD, "\n<<Function:%s>>   [Line:%4d]\n"},
    {TXT_SOURCE_ROOT, "\n<<Source:%s>>\n"},
    {TXT_NO_FUNCTIONS, "The given source files hold no function\n"},
    {TXT_NO_INCLUDES, "The given source file includes no file\n"},
    {TXT_NO_CALLERS, "    No function calls this function\n"},
    {MSG_TOO_MANY_OPEN_BRACES_ABOVE, "<<Note: too many '{' in the function/data structure above>>"},
    {MSG_TOO_MANY_OPEN_BRACES_FILE, "<<Note: too many '{' in the whole file>>"},
    // The check report.
    {DIAG_CANNOT_OPEN, "Cannot open the file %s"},
    {DIAG_DISK_FULL, "The disk is full"},
    {DIAG_INCLUDE_TOO_DEEP, "#include nested too deeply"},
    {DIAG_CLOCK_DEVICE, "#include names the CLOCK device"},
    {DIAG_TEXT_AREA_FULL, "Macro definition too large"},
    {DIAG_UNEXPECTED_END, "Unexpected end of file"},
    {DIAG_UNCLOSED_COMMENT, "Comment not closed"},
    {DIAG_MISSING_OPEN_PAREN, "Macro %s lacks its ("},
    {DIAG_MISSING_CLOSE_PAREN, "Macro %s lacks its )"},
    {DIAG_ARGUMENT_COUNT, "Macro %s is given the wrong number of arguments"},
    {DIAG_EXPANSION_TOO_DEEP, "Macros nested too deeply"},
    {DIAG_INCLUDE_NO_QUOTE, "#include lacks its closing \""},
    {DIAG_INCLUDE_NO_ANGLE, "#include lacks its >"},
    {DIAG_INCLUDE_NO_NAME, "#include without a file name"},
    {DIAG_DEFINE_NO_NAME, "#define without a macro name"},
    {DIAG_DEFINE_BAD_PARAMS, "#define with a malformed parameter list"},
    {DIAG_UNDEF_NO_NAME, "#undef without a name"},
    {DIAG_NO_IF, "No matching #if"},
    {DIAG_NO_ENDIF, "No matching #endif"},
    {DIAG_IF_TOO_DEEP, "#if/#ifdef nested too deeply"},
    {DIAG_EXPRESSION_ERROR, "Error near %s in #if or #elif"},
    {DIAG_BAD_NUMBER, "%s is not a valid number"},
    {DIAG_IFDEF_NO_NAME, "#ifdef without a name"},
    {DIAG_LINE_NO_NUMBER, "#line without a line number"},
    {DIAG_UNKNOWN_DIRECTIVE, "There is no preprocessor directive #%s"},
    {DIAG_UNDEFINED_MACRO, "Macro %s is not defined"},
    {DIAG_ERROR_DIRECTIVE, "#error: %s"},
    {DIAG_WARNING_DIRECTIVE, "Warning: #warning: %s"},
    {DIAG_INTERNAL_ERROR, "Internal error of the preprocessor"},
    {DIAG_REDEFINED, "Warning: macro %s redefined"},
    {DIAG_STARTS_WITH_PASTE, "Warning: macro %s begins with ##"},
    {DIAG_ENDS_WITH_PASTE, "Warning: macro %s ends with ##"},
    {DIAG_NO_PARAM_AFTER_HASH, "Warning: macro %s has # not followed by a parameter"},
    {DIAG_DEFINED_AS_MACRO, "Warning: %s is being defined as a macro"},
    {DIAG_PRELUDE_NAME, "<command line>"},
    // The failures.
    {MSG_OPTION_ERROR, "\n\nInvalid option"},
    {MSG_NO_INPUT_FILE, "\n\nNo input file given, or none of them was found"},
    {MSG_WORK_FILE, "\n\nCannot use the work file"},
    {MSG_INPUT_OPEN, "\n\nCannot open the input file"},
    {MSG_OUTPUT_OPEN, "\n\nCannot open the output file"},
    {MSG_CONFIG_OPEN, "\n\nCannot open the configuration file"},
    {MSG_PREPROCESS_ERROR, "\n\nError while preprocessing"},
    {MSG_FUNCTION_LIST_OPEN, "\n\nCannot open the function list file"},
    {TXT_TRE_OPEN_FAILURE, "\n\nCannot open the call tree report (.TRE)"},
};

TEST(Texts, EnglishTextsAreAsWritten) {
    // Texts are compared as stored, before any formatting, so placeholders such as %s and %4d must
    // match too: changing one here means changing the arguments where the text is printed. A
    // mismatch does not stop the loop, and one run reports every differing entry.
    for (const Expected& e : ENGLISH) EXPECT_STREQ(ENGLISH_TEXTS[e.id], e.text) << "entry " << e.id;
}

// All entries are checked, not just those listed in ENGLISH. Bytes below 0x80 alone would not
// settle it, as some Shift-JIS mappings turn 0x5C into a yen sign, so each text also goes through
// the converter and the renderer.
TEST(Texts, EnglishIsPlainAsciiThatUtf8RunsWriteUnchanged) {
    for (int id = 0; id < TEXT_COUNT; ++id) {
        const std::string text = ENGLISH_TEXTS[id];
        // The cast matters where char is signed: a byte 0xE9 would be -23 there and pass as less
        // than 0x80, while as unsigned char it is 233 and fails.
        for (char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80) << "entry " << id << ": " << text;
        // A --utf8 report converts its bytes; a UTF-8 terminal renders them.
        EXPECT_EQ(platform::sjis_to_utf8(text), text) << "entry " << id;
        // A new renderer for each entry keeps state left by one text from affecting the next. The
        // escape sequences of the console banner and the progress texts have to come through
        // unchanged as well.
        EXPECT_EQ(platform::TerminalRenderer().render(text), text) << "entry " << id;
    }
}

TEST(Texts, ProgressTextsTakeTheColumnsOfTheJapaneseOnes) {
    // A progress text that is padded to a fixed width belongs in this list; one left out is not
    // compared with its Japanese counterpart.
    const TextId progress[] = {MSG_PROGRESS_PREPROCESS,   MSG_PROGRESS_EXTRACT,      MSG_PROGRESS_PROTOTYPES,
                               MSG_PROGRESS_NESTING,      MSG_PROGRESS_FUNCTION_XREF, MSG_PROGRESS_CALL_TREE,
                               MSG_PROGRESS_DEFINITIONS,  MSG_PROGRESS_CALL_SITES,   MSG_PROGRESS_ALL_XREF,
                               MSG_PROGRESS_XREF,         MSG_PROGRESS_DONE,         MSG_PROGRESS_CONDITIONALS,
                               MSG_PROGRESS_INCLUDE_TREE, TXT_CALLERS_PROGRESS,      TXT_PROCESSING_SOURCE};
    // Most of these texts fill 32 columns and then move the cursor 32 to the left, so the next
    // step is written over them. With a text of 30 columns the cursor would land two columns
    // before its start, and the last two characters of a longer step before it would stay on the
    // screen.
    for (TextId id : progress) {
        // Where a text has no escape sequence, as with MSG_PROGRESS_DONE, find gives npos and the
        // whole text is taken. The views point into the tables' own strings, so they stay valid
        // after the call.
        const std::string_view japanese = before_escape(JAPANESE_TEXTS[id]);
        // The size of this part is also the offset of the escape sequence compared below. For a
        // text without one the offset equals the length, which substr allows, and the rest is
        // empty.
        const std::string_view english = before_escape(ENGLISH_TEXTS[id]);
        // The cursor-left counts of the stream are Shift-JIS columns: one a byte.
        EXPECT_EQ(english.size(), japanese.size()) << "entry " << id << ": " << english;
        // The escape sequence that follows is the same.
        EXPECT_EQ(std::string_view(ENGLISH_TEXTS[id]).substr(english.size()),
                  std::string_view(JAPANESE_TEXTS[id]).substr(japanese.size()))
            << "entry " << id;
    }
    // This text has neither padding nor an escape sequence, so its full length counts. The number
    // is fixed here because the comparison in the loop would still hold if both languages changed
    // by the same amount.
    EXPECT_EQ(before_escape(ENGLISH_TEXTS[MSG_PROGRESS_CALL_TREE]).size(), 22u);
    // The bytes come to 2 for the star, 4 for the two kanji, 3 dots and 23 spaces, 32 in all; on
    // the terminal the star takes one column, which leaves 31.
    EXPECT_EQ(terminal_width(JAPANESE_TEXTS[MSG_PROGRESS_DONE]), 31);  // "★" takes one column there
}

TEST(Texts, ColumnHeadingsPutEachWordOverTheSameColumn) {
    // Japanese headings start their words where the English ones do; the
    // listing heading's words stand over its columns (number, level,
    // opening line, source text at the first tab stop after the marks).
    EXPECT_EQ(word_columns(ENGLISH_TEXTS[TXT_DEFINITION_COLUMNS]), (std::vector<int>{0, 10, 22, 34, 62}));
    // There is no start at 10 because the first Japanese heading is a single word, where the
    // English "Prototype line" is two; the other starts must agree.
    EXPECT_EQ(word_columns(JAPANESE_TEXTS[TXT_DEFINITION_COLUMNS]), (std::vector<int>{0, 22, 34, 62}));
    // The four leading spaces put the first word at 4. "Called on lines" is three words, hence 43,
    // 50 and 53; the Japanese heading has one word there and only 43 is shared.
    EXPECT_EQ(word_columns(ENGLISH_TEXTS[TXT_CALL_SITE_COLUMNS]), (std::vector<int>{4, 20, 43, 50, 53}));
    EXPECT_EQ(word_columns(JAPANESE_TEXTS[TXT_CALL_SITE_COLUMNS]), (std::vector<int>{4, 20, 43}));
    // The leading newline is not counted: "Line" takes columns 0 to 3, "Nest" begins at 5, "Open"
    // at 10, and after two spaces "Source" begins at 16, a stop of eight-column tabs. Only the
    // English heading is measured here.
    EXPECT_EQ(word_columns(ENGLISH_TEXTS[TXT_LISTING_COLUMNS]), (std::vector<int>{0, 5, 10, 16, 23}));
}

}  // namespace
}  // namespace quorix
