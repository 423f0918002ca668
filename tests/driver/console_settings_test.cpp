// The run's language from --lang and QUORIX_LANG, and the plain and silent
// progress consoles.
#include "driver/console_settings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorix::driver {
namespace {

// Each case passes the whole argument vector, program name included, with the environment value as
// an optional, so the test never touches the real environment.
TEST(RunLanguage, OptionThenEnvironmentThenJapanese) {
    using Args = std::vector<std::string>;
    // Turns the result into a pair so that one comparison checks both the language and whether it
    // was chosen or merely the default.
    const auto language = [](const Args& args, std::optional<std::string> env) {
        const RunLanguage l = run_language(args, env);
        return std::pair(l.language, l.chosen);
    };
    const auto ja = Language::Japanese;
    const auto en = Language::English;
    EXPECT_EQ(language({"quorix", "A.C"}, std::nullopt), std::pair(ja, false));
    EXPECT_EQ(language({"quorix", "A.C"}, "en"), std::pair(en, true));
    EXPECT_EQ(language({"quorix", "A.C"}, "ja"), std::pair(ja, true));
    // An unknown environment value counts as unset: the default language comes back and chosen
    // stays false, unlike "ja" above, which gives the same language with chosen true.
    EXPECT_EQ(language({"quorix", "A.C"}, "xx"), std::pair(ja, false));
    EXPECT_EQ(language({"quorix", "--lang=en", "A.C"}, std::nullopt), std::pair(en, true));
    EXPECT_EQ(language({"quorix", "--lang", "en", "A.C"}, std::nullopt), std::pair(en, true));
    // The option wins over the environment; the last valid option wins.
    EXPECT_EQ(language({"quorix", "--lang=ja", "A.C"}, "en"), std::pair(ja, true));
    EXPECT_EQ(language({"quorix", "--lang=en", "--lang=ja"}, std::nullopt), std::pair(ja, true));
    // The invalid "fr" is passed over and does not reset the choice, so the earlier "en" stands.
    EXPECT_EQ(language({"quorix", "--lang=en", "--lang=fr"}, std::nullopt), std::pair(en, true));
    // The program's own name is no option.
    EXPECT_EQ(language({"--lang=en"}, std::nullopt), std::pair(ja, false));
}

TEST(PlainProgress, TheLastValidValueCounts) {
    EXPECT_FALSE(plain_progress({"quorix", "A.C"}));
    EXPECT_TRUE(plain_progress({"quorix", "--progress=plain", "A.C"}));
    EXPECT_TRUE(plain_progress({"quorix", "--progress", "plain"}));
    // "none" is a valid value and so replaces the earlier "plain"; "fast" in the next case is not,
    // and leaves "plain" in force.
    EXPECT_FALSE(plain_progress({"quorix", "--progress=plain", "--progress=none"}));
    EXPECT_TRUE(plain_progress({"quorix", "--progress=plain", "--progress=fast"}));
}

// Joins all writes into one string, so expected texts show the exact bytes but not where one write
// ended.
class Captured final : public platform::ConsoleSink {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

TEST(PlainLine, EscapesOutBlanksFolded) {
    EXPECT_EQ(plain_line("\x1b[>5h"), "");
    // Escape sequences vanish without leaving a blank, so "[QUORIX]" meets "Ver" directly; the
    // three blanks after "1.0" become one, and the blank and line feed at the end are dropped.
    EXPECT_EQ(plain_line("\x1b[2J\x1b[7m[QUORIX]\x1b[36;7mVer 1.0   by us \x1b[0m\n"), "[QUORIX]Ver 1.0 by us");
    EXPECT_EQ(plain_line("\nNow processing                 A.C...    "), "Now processing A.C...");
    EXPECT_EQ(plain_line("* Preprocessing...              \x1b[32D"), "* Preprocessing...");
    EXPECT_EQ(plain_line("\n\n"), "");
    // The call tree's root names only update the progress line.
    EXPECT_EQ(plain_line("  main        \x1b[14D"), "");
    EXPECT_EQ(plain_line("              \x1b[36D"), "");
    // A Shift-JIS trail byte is never taken for a blank.
    EXPECT_EQ(plain_line("\x81\x40\x81\x9a A"), "\x81\x40\x81\x9a A");
}

TEST(ProgressConsole, ScreenPlainAndNone) {
    const std::vector<std::string> writes = {"\x1b[>5h", "\nNow processing   A.C...    ", "* Done...   \x1b[32D",
                                             "\n\n", "\x1b[>5l"};
    // Every mode gets a fresh sink and console, so no output or state carries over from the mode
    // before.
    const auto shown = [&](Progress mode) {
        Captured terminal;
        ProgressConsole console(terminal);
        console.set_mode(mode);
        for (const std::string& w : writes) console.write(w);
        return terminal.text;
    };
    EXPECT_EQ(shown(Progress::Screen), "\x1b[>5h\nNow processing   A.C...    * Done...   \x1b[32D\n\n\x1b[>5l");
    // In plain mode each write that still has text becomes a line of its own, and one that reduces
    // to nothing adds no empty line: five writes give two lines.
    EXPECT_EQ(shown(Progress::Plain), "Now processing A.C...\n* Done...\n");
    EXPECT_EQ(shown(Progress::None), "");

    Captured terminal;
    ProgressConsole console(terminal);
    console.set_mode(Progress::Plain);
    // Asks for the converted text directly, under the mode set just before; a lone escape sequence
    // comes back empty.
    EXPECT_EQ(console.as_written("\x1b[>5l"), "");
}

}  // namespace
}  // namespace quorix::driver
