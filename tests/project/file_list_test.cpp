/*
 * Checks how read_file_list turns a text with one path per line into a vector of paths. The table
 * test writes each text to list.txt, reads it back and also makes sure that no fatal error came
 * up; the second test feeds the reader through standard input and then gives it a name that does
 * not exist.
 */
#include "project/file_list.hpp"

#include <gtest/gtest.h>

#include <cstdio>

#include "support/test_support.hpp"

namespace quorix::project {
namespace {

// A semicolon makes a comment at the start of a line, but "a;b.c" is a path. Blanks around a name
// belong to it, while a carriage return before the line break does not.
TEST(FileList, OnePathPerLineWithoutBlankAndCommentLines) {
    struct Row {
        const char* text;
        std::vector<std::string> paths;
    } rows[] = {
        {"", {}},
        {"a.c\nsub/b.c\n", {"a.c", "sub/b.c"}},
        {"a.c", {"a.c"}},
        {"a.c\r\nb.c\r\n", {"a.c", "b.c"}},
        {"\n  \n\t\n;comment\n; a.c\nx.c\n", {"x.c"}},
        {" lead.c\ntrail.c \nsp ace.c\n", {" lead.c", "trail.c ", "sp ace.c"}},
        {"a;b.c\n*.c\n", {"a;b.c", "*.c"}},
        {"/abs/a.c\n../up.c\n", {"/abs/a.c", "../up.c"}},
    };
    test::TempDir dir(true);
    for (const Row& row : rows) {
        test::write_file("list.txt", row.text);
        std::vector<std::string> paths;
        EXPECT_EQ(test::fatal_text_of([&] { paths = read_file_list("list.txt"); }), "<no fatal error>");
        EXPECT_EQ(paths, row.paths) << row.text;
    }
}

TEST(FileList, StandardInputAndAMissingList) {
    test::TempDir dir(true);
    test::write_file("stdin.txt", "; from a pipe\na.c\r\n\nb.c\n");
    // The name "-" stands for standard input, so the stream is pointed at the file first. It stays
    // redirected for the rest of the process.
    ASSERT_NE(std::freopen("stdin.txt", "rb", stdin), nullptr);
    EXPECT_EQ(read_file_list("-"), (std::vector<std::string>{"a.c", "b.c"}));
    EXPECT_EQ(test::fatal_text_of([] { read_file_list("nothere.lst"); }),
              "\n\nファイルリスト nothere.lst の読み込みに失敗しました");
}

}  // namespace
}  // namespace quorix::project
