// Splitting a compile command into its arguments as a POSIX shell's quoting
// makes them: blanks (space, tab, line feed) outside quotes separate words;
// a backslash outside quotes keeps the next character as it is (a backslash
// before a line feed removes both, and a backslash at the very end stays);
// single quotes keep everything up to the next single quote; double quotes
// keep everything up to the next unescaped double quote, where a backslash
// before $ ` " \ or a line feed escapes it and stays before any other
// character.  Quotes that touch other characters join them into one word
// (-DKBUILD_MODNAME='"page_alloc"' is -DKBUILD_MODNAME="page_alloc"), and
// an empty pair of quotes is an empty word.  Nothing is expanded: the
// command is never run, so $ and ` are plain characters.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix::project {

// The words of command; nothing when a quote is not closed.
std::optional<std::vector<std::string>> split_shell_words(std::string_view command);

}  // namespace quorix::project
