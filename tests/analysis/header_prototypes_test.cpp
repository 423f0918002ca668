// The prototypes a source's headers declare: a name takes the one of the
// first header (in include order) that declares it, a header that cannot
// be read declares nothing, and one source's lookups of many names answer
// as lookups of one name each.
#include "analysis/header_prototypes.hpp"

#include <gtest/gtest.h>

#include <string>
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

}  // namespace
}  // namespace quorix::analysis
