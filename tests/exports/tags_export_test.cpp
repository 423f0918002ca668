// --tags: the tags file against the .DEF of the same run, its header and
// order, and Vim jumping to a tag (skipped where vim is not installed).
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <tuple>

#include "exports_fixture.hpp"

namespace quorix::test {
namespace {

using Place = std::tuple<std::string, std::string, int>;  // name, file, line

// Strips the padding of a report column: "  main.c   " has its first non-blank at 2 and its last
// at 7, so 6 characters stay. A column of blanks gives an empty string.
std::string trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(' ');
    return first == std::string::npos ? "" : s.substr(first, s.find_last_not_of(' ') - first + 1);
}

// The rows of a .DEF: prototype place, definition place, name and note.
struct DefinitionRow {
    // The prototype counts only where no_prototype is false; the test drops it otherwise.
    Place prototype, definition;
    bool no_prototype;
};

// Reads rows by fixed byte offsets: the separators at 11, 16, 28 and 33 tell a row from titles and
// rules. The length test comes first, so that index 33 exists.
std::vector<DefinitionRow> definition_rows(const std::string& report) {
    std::vector<DefinitionRow> rows;
    const std::string note = "宣言なし";
    for (const std::string& line : lines_of(report)) {
        // "%-11s:%4d|%-11s:%4d:%-28s" and the note.
        if (line.size() < 34 || line[11] != ':' || line[16] != '|' || line[28] != ':' || line[33] != ':') continue;
        const bool no_prototype = line.ends_with(note);
        // The name runs from offset 34 to the note or the line's end, so one longer than its 28
        // columns is still read whole. Both sizes are in bytes, which lets the multibyte note be
        // cut off exactly.
        const std::string name = trimmed(line.substr(34, line.size() - 34 - (no_prototype ? note.size() : 0)));
        rows.push_back({{name, trimmed(line.substr(0, 11)), std::stoi(line.substr(12, 4))},
                        {name, trimmed(line.substr(17, 11)), std::stoi(line.substr(29, 4))},
                        no_prototype});
    }
    return rows;
}

TEST(Tags, DefinitionsAndPrototypesOfTheDefinitionReport) {
    ExportRun run({"-d", "--tags=tags", "--tags-prototypes"});
    ASSERT_EQ(run.status(), 0);
    std::set<Place> definitions, prototypes;
    for (const DefinitionRow& row : definition_rows(run.file("QUORIX.DEF"))) {
        definitions.insert(row.definition);
        if (!row.no_prototype) prototypes.insert(row.prototype);
    }
    ASSERT_EQ(definitions.size(), 5u);

    std::set<Place> tag_definitions, tag_prototypes;
    std::vector<std::string> tag_lines;
    std::vector<std::string> file_local;
    for (const std::string& line : lines_of(run.file("tags"))) {
        if (line.starts_with("!_TAG_")) continue;
        tag_lines.push_back(line);
        std::vector<std::string> fields;
        for (size_t start = 0;;) {
            const size_t tab = line.find('\t', start);
            fields.push_back(line.substr(start, tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        ASSERT_GE(fields.size(), 5u) << line;
        ASSERT_TRUE(fields[2].starts_with("/^") && fields[2].ends_with("$/;\"")) << line;
        ASSERT_TRUE(fields[4].starts_with("line:")) << line;
        const Place place{fields[0], fields[1], std::stoi(fields[4].substr(5))};
        (fields[3] == "f" ? tag_definitions : tag_prototypes).insert(place);
        if (fields.size() == 6 && fields[5] == "file:") file_local.push_back(fields[0] + "/" + fields[3]);
    }
    EXPECT_EQ(tag_definitions, definitions);
    EXPECT_EQ(tag_prototypes, prototypes);
    EXPECT_EQ(prototypes, (std::set<Place>{{"twice", "main.c", 3}}));
    EXPECT_TRUE(std::is_sorted(tag_lines.begin(), tag_lines.end()));
    EXPECT_EQ(file_local, (std::vector<std::string>{"helper/f", "twice/f", "twice/p"}));
}

TEST(Tags, HeaderLines) {
    ExportRun run({"-d", "--tags=tags"});
    EXPECT_TRUE(run.file("tags").starts_with("!_TAG_FILE_FORMAT\t2\t/extended format/\n"
                                             "!_TAG_FILE_SORTED\t1\t/0=unsorted, 1=sorted, 2=foldcase/\n"
                                             "!_TAG_PROGRAM_NAME\tQUORIX\t//\n"
                                             "!_TAG_PROGRAM_VERSION\t1.0\t//\n"));
}

// Paths are relative to the folder of the tags file.
TEST(Tags, PathsFromTheFolderOfTheTagsFile) {
    ExportRun run({"-d", "--tags=sub/tags"}, {{"sub/.keep", ""}});
    EXPECT_NE(run.file("sub/tags").find("main\t../main.c\t/^int main(void) {$/;\"\tf\tline:4\n"), std::string::npos);
}

// Vim (or the small vim.tiny) jumps to the tag and writes the line it
// lands on.
TEST(Tags, VimFindsATag) {
    const std::string vim = have_command("vim") ? "vim" : have_command("vim.tiny") ? "vim.tiny" : "";
    if (vim.empty()) GTEST_SKIP() << "vim is not installed";
    // With the prototypes in the file, the definition still comes first:
    // twice is prototyped at line 3 and defined at line 16.  The address
    // searches for the line, so the tag lands after lines added above it.
    ExportRun run({"-d", "--tags=tags", "--tags-prototypes"});
    std::string main_c = run.file("main.c");
    write_file(run.path("main.c"), "/* a line added */\n" + main_c);
    for (const auto& [tag, line] : {std::pair<std::string, std::string>{"setup", "void setup(void) {"},
                                    {"main", "int main(void) {"},
                                    {"twice", "static int twice(int n) {"}}) {
        std::filesystem::remove(run.path("found"));
        const std::string command = "cd '" + run.path("").string() + "' && " + vim +
                                    " -es -N -u NONE -i NONE -c 'set tags=./tags' -c 'tag " + tag +
                                    "' -c '.w! found' -c 'qa!' </dev/null >/dev/null 2>&1";
        std::system(command.c_str());
        EXPECT_EQ(run.file("found"), line + "\n") << tag;
    }
}

}  // namespace
}  // namespace quorix::test
