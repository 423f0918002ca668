// The prototypes a source's headers declare: a name takes the one of the
// first header (in include order) that declares it, a header that cannot
// be read declares nothing, and one source's lookups of many names answer
// as lookups of one name each.  What a header declares hangs on its path
// alone: headers of one name in two folders differ, each source finds the
// first declaring header of its own order, and headers read ahead on other
// threads answer as those the lookups read themselves.
#include "analysis/header_prototypes.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "support/test_support.hpp"

namespace quorix::analysis {
namespace {

TEST(HeaderPrototypes, TheFirstHeaderThatDeclaresANameGivesItsPrototype) {
    test::TempDir dir(true);
    test::write_file("a.h", "/* a */\nint f(int x);\n");
    test::write_file("b.h", "int g(void);\n\nint f(void);\n");
    test::CaptureConsole console;
    RunContext ctx{console};
    Scanner scanner{ctx};
    scanner.pending_comment = "kept";
    const std::vector<std::string> headers{"missing.h", "a.h", "b.h", "a.h"};
    struct Case {
        const char* name;
        const char* file;  // null: no prototype
        int line;
    } cases[] = {{"g", "b.h", 1}, {"f", "a.h", 2}, {"none", nullptr, 0}, {"x", nullptr, 0}};
    HeaderPrototypes run;
    HeaderPrototypes::Lookup lookup(run, scanner, headers);
    for (const Case& c : cases) {
        for (const HeaderPrototype* p : {lookup.find(c.name), run.find(scanner, headers, c.name)}) {
            if (c.file == nullptr) {
                EXPECT_EQ(p, nullptr) << c.name;
                continue;
            }
            ASSERT_NE(p, nullptr) << c.name;
            EXPECT_EQ(*p->file, c.file) << c.name;
            EXPECT_EQ(p->line, c.line) << c.name;
        }
    }
    EXPECT_EQ(scanner.pending_comment, "kept");
}

// The file and line of the prototype each name takes with the headers.
std::vector<std::string> answers(HeaderPrototypes& run, Scanner& scanner, const std::vector<std::string>& headers,
                                 const std::vector<std::string>& names) {
    std::vector<std::string> out;
    HeaderPrototypes::Lookup lookup(run, scanner, headers);
    for (const std::string& name : names) {
        const HeaderPrototype* p = lookup.find(name);
        out.push_back(p == nullptr ? "-" : *p->file + ":" + std::to_string(p->line));
    }
    return out;
}

TEST(HeaderPrototypes, EachSourceTakesTheFirstOfItsOwnHeadersReadAheadOrNot) {
    test::TempDir dir(true);
    std::filesystem::create_directories("one");
    std::filesystem::create_directories("two");
    test::write_file("one/x.h", "int f(void);\nint g(void);\n");
    test::write_file("two/x.h", "\n\nint f(int);\nint h(void);\n");
    test::write_file("y.h", "int h(int);\nint g(int);\nint k(void);\n");
    test::CaptureConsole console;
    RunContext ctx{console};
    Scanner scanner{ctx};
    const std::vector<std::string> names{"f", "g", "h", "k", "none"};
    struct Case {
        std::vector<std::string> headers;
        std::vector<std::string> expected;
    } cases[] = {
        {{"one/x.h", "two/x.h", "y.h"}, {"one/x.h:1", "one/x.h:2", "two/x.h:4", "y.h:3", "-"}},
        {{"two/x.h", "one/x.h", "y.h"}, {"two/x.h:3", "one/x.h:2", "two/x.h:4", "y.h:3", "-"}},
        {{"y.h", "two/x.h"}, {"two/x.h:3", "y.h:2", "y.h:1", "y.h:3", "-"}},
        {{"two/x.h"}, {"two/x.h:3", "-", "two/x.h:4", "-", "-"}},
        {{"y.h", "one/x.h", "y.h"}, {"one/x.h:1", "y.h:2", "y.h:1", "y.h:3", "-"}},
        {{}, {"-", "-", "-", "-", "-"}},
    };
    // The sources one after the other: the headers read by the lookups, or
    // read ahead (some of them, on threads of their own) before any lookup.
    for (const bool ahead : {false, true}) {
        HeaderPrototypes run;
        if (ahead) {
            std::vector<std::jthread> readers;
            for (const char* path : {"two/x.h", "y.h", "two/x.h"})
                readers.emplace_back([&run, &ctx, path] { run.read_ahead(ctx, {path}); });
        }
        for (const Case& c : cases)
            EXPECT_EQ(answers(run, scanner, c.headers, names), c.expected) << "ahead " << ahead << ", first header "
                                                                           << (c.headers.empty() ? "" : c.headers[0]);
    }
}

}  // namespace
}  // namespace quorix::analysis
