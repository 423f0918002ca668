// The JSON text is parsed with nlohmann::json; the positions of its syntax
// errors are turned into a line and a column of the file.
#include "project/compile_commands.hpp"

#include <nlohmann/json.hpp>

#include <unordered_set>

#include "common/fatal.hpp"
#include "common/format.hpp"
#include "platform/host_path_forms.hpp"
#include "platform/input_file.hpp"
#include "project/shell_words.hpp"

namespace quorix::project {

namespace {

using nlohmann::json;

// Does not return, so callers can use a value right after their check without a branch for the
// failed case. The text in what continues a Japanese sentence begun with the path, so it starts
// with its own particle.
[[noreturn]] void database_error(const std::string& path, const std::string& what) {
    fatal_error("\n\nコンパイルデータベース " + path + " " + what);
}

// The index counts from 1, as read_compile_commands hands it out.
[[noreturn]] void entry_error(const std::string& path, int index, const std::string& what) {
    database_error(path, format("の %d 番目の項目", index) + what);
}

// Line and column (from 1) of the byte at offset (from 1) of text.
std::string place_of(std::string_view text, size_t offset) {
    size_t end = std::min(offset > 0 ? offset - 1 : 0, text.size());
    int line = 1;
    size_t line_start = 0;
    for (size_t i = 0; i < end; ++i) {
        if (text[i] == '\n') {
            ++line;
            line_start = i + 1;
        }
    }
    // The column counts bytes, so a character of several UTF-8 bytes moves it by more than one.
    return format("%d 行 %d 桁目", line, static_cast<int>(end - line_start + 1));
}

// The string member name of entry; empty when it is missing, the run's end
// when it is no string.
std::string string_member(const json& entry, const char* name, const std::string& path, int index) {
    auto member = entry.find(name);
    if (member == entry.end()) return {};
    if (!member->is_string()) entry_error(path, index, std::string("の \"") + name + "\" が文字列ではありません");
    return member->get<std::string>();
}

// An "arguments" array wins over "command", and its strings are taken as they stand; only
// "command" is split into words by shell rules.
std::vector<std::string> arguments_of(const json& entry, const std::string& path, int index) {
    auto arguments = entry.find("arguments");
    if (arguments != entry.end()) {
        if (!arguments->is_array()) entry_error(path, index, "の \"arguments\" が文字列の配列ではありません");
        std::vector<std::string> words;
        for (const json& word : *arguments) {
            if (!word.is_string()) entry_error(path, index, "の \"arguments\" が文字列の配列ではありません");
            words.push_back(word.get<std::string>());
        }
        return words;
    }
    std::string command = string_member(entry, "command", path, index);
    auto words = split_shell_words(command);
    if (!words) entry_error(path, index, "の \"command\" で引用符が閉じていません");
    return *words;
}

CompileEntry read_entry(const json& item, int index, const std::string& path, const std::string& database_folder) {
    if (!item.is_object()) entry_error(path, index, "がオブジェクトではありません");
    CompileEntry entry;
    entry.index = index;
    // The directory must be settled first: both the file name and the flags below are resolved
    // against it.
    entry.directory = platform::join_host_path(database_folder, string_member(item, "directory", path, index));
    std::string file = string_member(item, "file", path, index);
    if (file.empty()) entry_error(path, index, "に \"file\" がありません");
    entry.file = platform::join_host_path(entry.directory, file);
    entry.arguments = arguments_of(item, path, index);
    entry.settings.source = entry.file;
    // An empty result means the flags were accepted; any other text ends the run as part of the
    // message.
    std::string flag_error = add_compile_flags(entry.settings, entry.arguments, entry.directory);
    if (!flag_error.empty()) entry_error(path, index, "の " + flag_error);
    return entry;
}

}  // namespace

std::vector<CompileEntry> read_compile_commands(const std::string& path) {
    auto in = platform::InputFile::open(path);
    if (!in || in->error()) database_error(path, "のオープンに失敗しました");

    json database;
    try {
        database = json::parse(in->text());
    } catch (const json::parse_error& e) {
        database_error(path, "の " + place_of(in->text(), e.byte) + "に JSON の誤りがあります");
    }
    if (!database.is_array()) database_error(path, "が項目の配列ではありません");

    const std::string database_folder = platform::host_parent_folder(path);
    std::vector<CompileEntry> entries;
    std::unordered_set<std::string> seen;
    // Duplicates are counted too, so an entry's index stays its position in the database: if item
    // 2 of 3 repeats item 1, the entries kept have 1 and 3.
    int index = 0;
    for (const json& item : database) {
        CompileEntry entry = read_entry(item, ++index, path, database_folder);
        // The first entry for a source file wins. A later one is dropped only after read_entry has
        // checked it in full, so a mistake in a duplicate still ends the run.
        if (seen.insert(platform::absolute_host_path(entry.file)).second) entries.push_back(std::move(entry));
    }
    return entries;
}

}  // namespace quorix::project
