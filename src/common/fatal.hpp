// The single way a run ends in failure.  fatal_error throws FatalError;
// main catches it, writes its text in the run's language, shows the cursor
// again and exits with status 1.  Streams close as the stack unwinds, so
// what was written to report files stays and the work file is left in
// place.
//
// A failure carries its text in every language, made where it happens.
// The Japanese text is the classic one; the other languages name the
// culprit after it (the option, the file and why it failed), so that the
// user can act on it.
#pragma once

#include <array>
#include <stdexcept>
#include <string>
#include <string_view>

#include "common/format.hpp"
#include "common/texts.hpp"

namespace quorix {

class FatalError : public std::runtime_error {
public:
    // The same text in every language.
    explicit FatalError(const std::string& text) : std::runtime_error(text), texts_{text, text} {}
    FatalError(const std::string& japanese, const std::string& english)
        : std::runtime_error(japanese), texts_{japanese, english} {}

    // The Japanese (classic) text.
    std::string text() const { return texts_[0]; }
    std::string text(Language language) const { return texts_[language == Language::English ? 1 : 0]; }

private:
    std::array<std::string, 2> texts_;
};

[[noreturn]] void fatal_error(const std::string& text);
// The failure of a table entry, the same in every language.
[[noreturn]] void fatal_error(TextId entry);
// The failure of a table entry; the English text names the culprit.
[[noreturn]] void fatal_error(TextId entry, std::string_view culprit);

// A table entry filled in, in each language, as format fills a format.
template <class... Args>
[[noreturn]] void fatal_format(TextId entry, Args... args) {
    throw FatalError(format(texts_of(Language::Japanese)[entry], args...),
                     format(texts_of(Language::English)[entry], args...));
}

// A table entry (a text with one "%s") filled in with a text, in language.
std::string fill_text(Language language, TextId entry, std::string_view value);

}  // namespace quorix
