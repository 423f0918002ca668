// The JSON text is parsed with nlohmann::json; the positions of its syntax
// errors are turned into a line and a column of the file.
#include "project/compile_commands.hpp"

#include <nlohmann/json.hpp>

#include <unordered_set>
#include <utility>

#include "common/culprit.hpp"
#include "common/fatal.hpp"
#include "common/texts_ja.hpp"
#include "common/format.hpp"
#include "platform/host_path_forms.hpp"
#include "platform/input_file.hpp"
#include "project/shell_words.hpp"

namespace quorix::project {

namespace {

using nlohmann::json;

// An entry that is wrong, told in each language: what is wrong is the
// table entry what filled in with value, or for a flag, the texts of each
// language.
[[noreturn]] void entry_error(const std::string& path, int index, TextId what, std::string_view value = {}) {
    // The strings that fill_text returns live until the end of the whole throw expression, so the
    // c_str() pointers taken from them stay valid while format reads them.
    throw FatalError(format(JAPANESE_TEXTS[TXT_DATABASE_ENTRY], path.c_str(), index,
                            fill_text(Language::Japanese, what, value).c_str()),
                     format(ENGLISH_TEXTS[TXT_DATABASE_ENTRY], path.c_str(), index,
                            fill_text(Language::English, what, value).c_str()));
}

// Line and column (from 1) of the byte at offset (from 1) of text.
std::pair<int, int> place_of(std::string_view text, size_t offset) {
    // An offset of 1 means the first byte, so offset - 1 bytes lie before the place; an offset of
    // 0 is taken as the start, and one past the text is cut to its size. For "[", a line feed and
    // "1 x" with offset 5, end is 4, the line is 2 and the column is 4 - 2 + 1 = 3, the place of
    // the x.
    size_t end = std::min(offset > 0 ? offset - 1 : 0, text.size());
    int line = 1;
    size_t line_start = 0;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    // The column counts bytes, so a character of several bytes in UTF-8 moves it on by more than
    // one.
    return {line, static_cast<int>(end - line_start + 1)};
}

// The string member name of entry; empty when it is missing, the run's end
// when it is no string.
std::string string_member(const json& entry, const char* name, const std::string& path, int index) {
    auto member = entry.find(name);
    // A missing member and an empty string look the same to the caller, which has to decide
    // whether that is allowed: read_entry refuses it for "file" and accepts it for "directory".
    if (member == entry.end()) return {};
    if (!member->is_string()) entry_error(path, index, TXT_ENTRY_NOT_STRING, name);
    return member->get<std::string>();
}

std::vector<std::string> arguments_of(const json& entry, const std::string& path, int index) {
    auto arguments = entry.find("arguments");
    // "arguments" wins when an entry has both members; "command" is then not read, and its type is
    // not checked. An empty array is accepted and gives no words.
    if (arguments != entry.end()) {
        if (!arguments->is_array()) entry_error(path, index, TXT_ENTRY_ARGUMENTS);
        std::vector<std::string> words;
        for (const json& word : *arguments) {
            if (!word.is_string()) entry_error(path, index, TXT_ENTRY_ARGUMENTS);
            words.push_back(word.get<std::string>());
        }
        return words;
    }
    std::string command = string_member(entry, "command", path, index);
    auto words = split_shell_words(command);
    // Only an unclosed quote leaves words without a value, so an entry with neither member passes
    // here as an empty command.
    if (!words) entry_error(path, index, TXT_ENTRY_QUOTE);
    return *words;
}

CompileEntry read_entry(const json& item, int index, const std::string& path, const std::string& database_folder) {
    if (!item.is_object()) entry_error(path, index, TXT_ENTRY_NOT_OBJECT);
    CompileEntry entry;
    entry.index = index;
    // The folder has to be settled before the file and the arguments, since both are resolved
    // against entry.directory below.
    entry.directory = platform::join_host_path(database_folder, string_member(item, "directory", path, index));
    std::string file = string_member(item, "file", path, index);
    if (file.empty()) entry_error(path, index, TXT_ENTRY_NO_FILE);
    entry.file = platform::join_host_path(entry.directory, file);
    entry.arguments = arguments_of(item, path, index);
    entry.settings.source = entry.file;
    // The language is left at its default here, so flag_error is the Japanese reason.
    std::string flag_error = add_compile_flags(entry.settings, entry.arguments, entry.directory);
    if (!flag_error.empty()) {
        // The reason is needed in English too, so the same arguments are read a second time into a
        // record that is thrown away. That pass stops at the same flag and differs only in the
        // language of its text.
        SourceSettings scratch;
        const std::string english = add_compile_flags(scratch, entry.arguments, entry.directory, Language::English);
        throw FatalError(format(JAPANESE_TEXTS[TXT_DATABASE_ENTRY], path.c_str(), index,
                                fill_text(Language::Japanese, TXT_ENTRY_FLAG, flag_error).c_str()),
                         format(ENGLISH_TEXTS[TXT_DATABASE_ENTRY], path.c_str(), index,
                                fill_text(Language::English, TXT_ENTRY_FLAG, english).c_str()));
    }
    return entry;
}

}  // namespace

std::vector<CompileEntry> read_compile_commands(const std::string& path) {
    auto in = platform::InputFile::open(path);
    // Both a missing object and one that already has an error end the run here, before text() is
    // asked for.
    if (!in || in->error()) {
        throw FatalError(format(JAPANESE_TEXTS[TXT_DATABASE_OPEN], path.c_str()),
                         format(ENGLISH_TEXTS[TXT_DATABASE_OPEN], reading_culprit(path).c_str()));
    }

    json database;
    try {
        database = json::parse(in->text());
    } catch (const json::parse_error& e) {
        // The byte of the parser's error counts from 1, as place_of expects. The text is read
        // again here, so the input has to outlive the parsing.
        const auto [line, column] = place_of(in->text(), e.byte);
        fatal_format(TXT_DATABASE_JSON, path.c_str(), line, column);
    }
    // An empty array passes this test and gives an empty result, not an error.
    if (!database.is_array()) fatal_format(TXT_DATABASE_NOT_ARRAY, path.c_str());

    const std::string database_folder = platform::host_parent_folder(path);
    std::vector<CompileEntry> entries;
    std::unordered_set<std::string> seen;
    int index = 0;
    for (const json& item : database) {
        // The number goes up for each item, also for one dropped below as a repeat, so index
        // matches the place in the database. A repeat is still checked in full before it is
        // dropped.
        CompileEntry entry = read_entry(item, ++index, path, database_folder);
        // insert tells by second whether the absolute path is new. That path serves only as the
        // key: the entry keeps its file as read_entry made it, and it is moved only after the key
        // has been taken from it.
        if (seen.insert(platform::absolute_host_path(entry.file)).second) entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace quorix::project
