/*
 * Checks split_shell_words, which cuts a command into words by POSIX quoting rules and expands
 * nothing. One test compares the words of commands that parse, the other expects an empty result
 * for a quote that is left open.
 */
#include "project/shell_words.hpp"

#include <gtest/gtest.h>

namespace quorix::project {
namespace {

using Words = std::vector<std::string>;

// Inside double quotes a backslash goes away only before $, a backquote, a double quote, another
// backslash or a line break; before b it stays. Empty quotes still make a word, so '' "" x'' gives
// two empty words and x.
TEST(ShellWords, QuotingAsAPosixShellHasIt) {
    struct Row {
        const char* command;
        Words words;
    } rows[] = {
        {"", {}},
        {" \t\n ", {}},
        {"cc -c a.c", {"cc", "-c", "a.c"}},
        {"  cc\t-c\n\na.c  ", {"cc", "-c", "a.c"}},
        {"cc -DKBUILD_MODNAME='\"page_alloc\"'", {"cc", "-DKBUILD_MODNAME=\"page_alloc\""}},
        {"cc -DKBUILD_BASENAME='\"main\"' -DX=\\\"y\\\"", {"cc", "-DKBUILD_BASENAME=\"main\"", "-DX=\"y\""}},
        {"'a b' \"c d\"", {"a b", "c d"}},
        {"a'b'\"c\"d", {"abcd"}},
        {"'' \"\" x''", {"", "", "x"}},
        {"'a\\b' '\"'", {"a\\b", "\""}},
        {"\"a\\b\\$\\`\\\"\\\\\"", {"a\\b$`\"\\"}},
        {"\"$HOME `x`\"", {"$HOME `x`"}},
        {"\"a\\\nb\"", {"ab"}},
        {"\"a\nb\"", {"a\nb"}},
        {"a\\ b\\'c", {"a b'c"}},
        {"a\\\nb c\\\n", {"ab", "c"}},
        {"\\\n", {}},
        {"a\\", {"a\\"}},
        {"a\\\\", {"a\\"}},
        {"-I\"my headers\" -D'F(x)=((x)+1)'", {"-Imy headers", "-DF(x)=((x)+1)"}},
    };
    for (const Row& row : rows) {
        auto words = split_shell_words(row.command);
        // The result is dereferenced on the next line, so a refused command has to end the test
        // here.
        ASSERT_TRUE(words) << row.command;
        EXPECT_EQ(*words, row.words) << row.command;
    }
}

// In the last command the double quotes close after b'c, where the single quote is plain text; the
// single quote after them then opens and never ends.
TEST(ShellWords, UnclosedQuotesAreRefused) {
    for (const char* command : {"cc 'a", "cc \"a", "cc \"a\\\"", "'", "\"", "a\"b'c\"'"})
        EXPECT_FALSE(split_shell_words(command)) << command;
}

}  // namespace
}  // namespace quorix::project
