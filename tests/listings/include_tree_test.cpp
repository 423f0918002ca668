// The .ICT listing, byte for byte, from hand-built include lists: the tree
// prefixes and connectors in the PC-98 box-drawing codes, and the list
// emptied afterwards.
#include "listings/include_tree.hpp"

#include <gtest/gtest.h>

#include "listings/expected_heading.hpp"
#include "support/test_support.hpp"

namespace quorix::listings {
namespace {

using preprocessor::IncludeList;
using test::CaptureConsole;
using test::fatal_text_of;
using test::read_file;
using test::TempDir;

// These codes stay separate strings joined with +. Written in one literal, "\xBE" followed by
// "A.H" would be read as the single escape \xBEA, since a hex escape takes all the hex digits that
// follow.
const std::string WS = "\x81\x40";      // full-width space
const std::string VERT = "\x86\xA4";    // vertical line
const std::string BRANCH = "\x86\xBE";  // branch
const std::string CORNER = "\x86\xB6";  // corner

// No line feed ends this heading, unlike that of the nesting listings; the expected texts below
// start with their own.
const std::string HEADING = test::expected_banner() + "★インクルードツリー構成出力\n" + test::expected_rule();

struct Fixture {
    TempDir dir;
    CaptureConsole console;
    RunContext ctx{console};

    std::string list(const std::string& source_name, IncludeList& includes) {
        write_include_tree(ctx, dir.file("QUORIX.TMP"), dir.file("T"), source_name, includes);
        return read_file(dir.file("T.ICT"));
    }
};

TEST(IncludeTree, SourceWithoutIncludes) {
    Fixture f;
    IncludeList none;
    EXPECT_EQ(f.list("MAIN.C", none), HEADING + "\n指定のソースファイルにはインクルードファイルがありません\n");
}

TEST(IncludeTree, VerticalLineOfAnAncestorRunsDownToItsNextSibling) {
    Fixture f;
    // An entry gives line number, depth and name, a parent before its children. Each depth takes
    // two cells. For D.H at depth 3, the first pair has a vertical line because B.H still follows
    // at depth 1, the second is blank because C.H has no later sibling, and the third holds the
    // corner.
    IncludeList includes{{3, 1, "A.H"}, {2, 2, "C.H"}, {5, 3, "D.H"}, {4, 1, "B.H"}};
    EXPECT_EQ(f.list("MAIN.C", includes),
              HEADING + "\n《ソース:MAIN.C》\n\t\t MAIN.C\n" +
                  "     MAIN.C:   3:" + WS + BRANCH + "A.H\n" +
                  "     MAIN.C:   2:" + WS + VERT + WS + CORNER + "C.H\n" +
                  "     MAIN.C:   5:" + WS + VERT + WS + WS + WS + CORNER + "D.H\n" +
                  "     MAIN.C:   4:" + WS + CORNER + "B.H\n");
    EXPECT_TRUE(includes.empty());
}

TEST(IncludeTree, SiblingsAfterADeeperBranchKeepTheirPrefix) {
    Fixture f;
    // C.H has vertical lines for both ancestors, as D.H and E.H are still to come. D.H then steps
    // back to depth 2 and takes the corner, since the next entry is at depth 1.
    IncludeList includes{{1, 1, "A.H"}, {1, 2, "B.H"}, {1, 3, "C.H"}, {2, 2, "D.H"}, {2, 1, "E.H"}};
    EXPECT_EQ(f.list("M.C", includes),
              HEADING + "\n《ソース:M.C》\n\t\t M.C\n" +
                  "        M.C:   1:" + WS + BRANCH + "A.H\n" +
                  "        M.C:   1:" + WS + VERT + WS + BRANCH + "B.H\n" +
                  "        M.C:   1:" + WS + VERT + WS + VERT + WS + CORNER + "C.H\n" +
                  "        M.C:   2:" + WS + VERT + WS + CORNER + "D.H\n" +
                  "        M.C:   2:" + WS + CORNER + "E.H\n");
}

TEST(IncludeTree, RepeatedAndUnfoundHeadersAreListedEachTime) {
    // A header that was not found has no children; one included twice
    // appears twice.  A source name wider than the column is written whole.
    Fixture f;
    IncludeList includes{{1, 1, "STDIO.H"}, {2, 1, "MISSING.H"}, {3, 1, "STDIO.H"}, {40000, 1, "SYS/TYPES.H"}};
    EXPECT_EQ(f.list("LONGNAME1234.C", includes),
              HEADING + "\n《ソース:LONGNAME1234.C》\n\t\t LONGNAME1234.C\n" +
                  "LONGNAME1234.C:   1:" + WS + BRANCH + "STDIO.H\n" +
                  "LONGNAME1234.C:   2:" + WS + BRANCH + "MISSING.H\n" +
                  "LONGNAME1234.C:   3:" + WS + BRANCH + "STDIO.H\n" +
                  "LONGNAME1234.C:40000:" + WS + CORNER + "SYS/TYPES.H\n");
}

TEST(IncludeTree, UncreatableReportEndsTheRun) {
    Fixture f;
    IncludeList includes{{1, 1, "A.H"}};
    EXPECT_EQ(fatal_text_of([&] {
                  // The folder "missing" is never made, so the report cannot be created.
                  write_include_tree(f.ctx, "", f.dir.file("missing/T"), "M.C", includes);
              }),
              "\n\n出力ファイルのオープンに失敗しました");
}

}  // namespace
}  // namespace quorix::listings
