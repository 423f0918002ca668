// The lookup of a language's table, and the languages' names.
#include "common/texts.hpp"

#include "common/texts_ja.hpp"

namespace quorix {

const TextTable& texts_of(Language language) {
    return language == Language::English ? ENGLISH_TEXTS : JAPANESE_TEXTS;
}

std::optional<Language> language_named(std::string_view name) {
    if (name == "ja") return Language::Japanese;
    if (name == "en") return Language::English;
    return std::nullopt;
}

}  // namespace quorix
