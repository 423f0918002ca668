// The cross-reference tables hold each name once and give back names in
// unsigned byte order, places oldest first and lines as recorded, however
// many names, places and lines there are.
#include "analysis/xref_tree.hpp"

#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace quorix::analysis {
namespace {

// name: file lines; file lines; ... for every name in order.
std::string dump(const XrefTree& tree) {
    std::string out;
    for (std::uint32_t number : tree.names_in_order()) {
        out += std::string(tree.name(number)) + ":";
        tree.for_each_place(number, [&out](const std::string& file, std::span<const int> lines) {
            out += " " + file;
            for (int line : lines) out += " " + std::to_string(line);
            out += ";";
        });
        out += "\n";
    }
    return out;
}

TEST(FileXref, KeepsEachNameOnceWithEachLineOnce) {
    FileXref file;
    for (auto [name, line] : std::vector<std::pair<const char*, int>>{
             {"b", 1}, {"a", 1}, {"b", 1}, {"b", 3}, {"a", 7}, {"b", 3}, {"c", 9}})
        file.add(name, line);
    ASSERT_EQ(file.size(), 3u);
    EXPECT_EQ(file.name(0), "b");  // in the order first used
    std::vector<int> lines;
    file.lines_of(0, lines);
    EXPECT_EQ(lines, (std::vector<int>{1, 3}));
    EXPECT_EQ(file.names_in_order(), (std::vector<std::uint32_t>{1, 0, 2}));
    file.clear();
    EXPECT_TRUE(file.empty());
}

TEST(XrefTree, NamesInUnsignedByteOrderPlacesOldestFirst) {
    std::deque<std::string> files{"one.c", "two.c", "one.c"};  // the same file given twice
    XrefTree tree;
    for (const std::string& f : files) {
        FileXref x;
        x.add("\xe9t\xe9", 2);
        x.add("ab", 1);
        x.add("B", 4);
        x.add("a", 5);
        x.add("a", 6);
        tree.add_file(x, f);
    }
    EXPECT_EQ(tree.size(), 4u);
    EXPECT_EQ(dump(tree),
              "B: one.c 4; two.c 4; one.c 4;\n"
              "a: one.c 5 6; two.c 5 6; one.c 5 6;\n"
              "ab: one.c 1; two.c 1; one.c 1;\n"
              "\xe9t\xe9: one.c 2; two.c 2; one.c 2;\n");
    tree.clear();
    EXPECT_TRUE(tree.empty());
    EXPECT_EQ(dump(tree), "");
}

TEST(XrefTree, HoldsManyNamesLongNamesAndLongLineListsWhole) {
    const std::string file_name = "big.c";
    const std::string long_name(100000, 'x');  // longer than a block of name bytes
    FileXref x;
    for (int i = 0; i < 20000; ++i) x.add("n" + std::to_string(i), i + 1);
    for (int line = 1; line <= 70000; ++line) x.add("many", line);  // lines across blocks of the pool
    x.add(long_name, 3);
    XrefTree tree;
    tree.add_file(x, file_name);
    tree.add_file(x, file_name);  // the same copy: one more place each
    ASSERT_EQ(tree.size(), 20002u);
    std::vector<std::uint32_t> order = tree.names_in_order();
    EXPECT_EQ(tree.name(order.front()), "many");
    EXPECT_EQ(tree.name(order.back()), long_name);
    EXPECT_EQ(tree.name(order[1]), "n0");
    EXPECT_EQ(tree.name(order[2]), "n1");
    EXPECT_EQ(tree.name(order[3]), "n10");
    int places = 0;
    tree.for_each_place(order.front(), [&](const std::string& file, std::span<const int> lines) {
        ++places;
        EXPECT_EQ(&file, &file_name);
        ASSERT_EQ(lines.size(), 70000u);
        for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(lines[i], static_cast<int>(i) + 1);
    });
    EXPECT_EQ(places, 2);
    std::string n19999;
    for (std::uint32_t number : order)
        if (tree.name(number) == "n19999")
            tree.for_each_place(number, [&](const std::string&, std::span<const int> lines) {
                n19999 += std::to_string(lines.size()) + ":" + std::to_string(lines[0]) + " ";
            });
    EXPECT_EQ(n19999, "1:20000 1:20000 ");
}

}  // namespace
}  // namespace quorix::analysis
