// fatal_error: hands the message to main through an exception.
#include "common/fatal.hpp"

namespace quorix {

void fatal_error(const std::string& text) { throw FatalError(text); }

void fatal_error(TextId entry) {
    throw FatalError(texts_of(Language::Japanese).at(entry), texts_of(Language::English).at(entry));
}

// Only the English text gets the culprit; the Japanese one stays the bare table entry. An empty
// culprit adds no separator either.
void fatal_error(TextId entry, std::string_view culprit) {
    const TextTable& english = texts_of(Language::English);
    std::string text = english.at(entry);
    if (!culprit.empty()) text.append(english[TXT_CULPRIT_SEPARATOR]).append(culprit);
    throw FatalError(texts_of(Language::Japanese).at(entry), text);
}

// Replaces only the first "%s" and copies value as it is, so a percent sign in a path is harmless.
// "%s is missing" with "a.c" gives "a.c is missing"; an entry without the slot comes back
// unchanged.
std::string fill_text(Language language, TextId entry, std::string_view value) {
    std::string_view text = texts_of(language)[entry];
    const size_t slot = text.find("%s");
    if (slot == std::string_view::npos) return std::string(text);
    std::string out(text.substr(0, slot));
    out.append(value).append(text.substr(slot + 2));
    return out;
}

}  // namespace quorix
