/*
 * Checks the run-wide cross-reference report from work-file text to finished file. collect()
 * writes the text to QUORIX.TMP and adds its names to the shared tree; report() writes QUORIX.XRF
 * from the tree and reads it back. Writing empties the tree, so a second report needs its names
 * collected again. The later tests make the rows on several threads or begin them before the
 * writing, and expect the same bytes as from one job.
 */
#include "reports/cross_reference_report.hpp"
#include "reports/report_file.hpp"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "analysis/scanner.hpp"
#include "analysis/xref_collection.hpp"
#include "analysis/xref_tree.hpp"
#include "common/format.hpp"
#include "common/messages.hpp"
#include "support/test_support.hpp"

namespace quorix::reports {
namespace {

const std::string HEADING = std::string(REPORT_BANNER) + MessageTable[MSG_TITLE_XREF] + RULE_LINE + "\n";

// A work file with the given words standing on the given lines.
std::string work_with(const std::vector<std::pair<int, std::string>>& words) {
    // The pairs must come in ascending line order, since line feeds are only ever added: {3,
    // "fib"}, {5, "fib"} gives two line feeds, "fib ", two more, "fib " and the closing line feed.
    // A pair with a smaller line than the one before would land on the current line.
    std::string text;
    int line = 1;
    for (const auto& [at, word] : words) {
        for (; line < at; ++line) text += '\n';
        text += word + ' ';
    }
    return text + '\n';
}

struct CrossReferenceReport : ::testing::Test {
    test::TempDir dir;
    test::CaptureConsole console;
    RunContext ctx{console};
    analysis::Scanner scanner{ctx};
    analysis::XrefTree tree;
    std::deque<std::string> file_names;  // the driver's per-file copies

    CrossReferenceReport() {
        // Words added here are left out of the report. "long" is not among them, which is why it
        // shows up as a name in the expected rows.
        for (const char* word : {"int", "return", "char", "void", "if"}) ctx.keywords.add(word);
        ctx.options.output_flags = OUT_XREF;
        // The report's path is this name with ".XRF" appended; report() reads the file back under
        // that path.
        ctx.options.combined_name = dir.file("QUORIX");
    }

    void collect(const std::string& file_name, std::string_view work) {
        std::string work_path = dir.file("QUORIX.TMP");
        test::write_file(work_path, work);
        // Adding to the end of a deque leaves references to its earlier strings valid, so a name
        // passed for one file stays usable while more files are collected. A vector could move its
        // strings when it grows.
        file_names.push_back(file_name);
        analysis::collect_cross_references(ctx, scanner, tree, file_names.back(), work_path);
    }

    std::string report() {
        write_cross_reference_report(ctx, tree);
        return test::read_file(dir.file("QUORIX.XRF"));
    }
};

TEST_F(CrossReferenceReport, NamesFilesAndLinesInOrder) {
    collect("A.C",
            "#words of a comment line\n"
            "int x2 = 10L + 0x1F + 2e5;\n"
            "\n"
            "total = total + total;\n"
            "\n\n\n\n"
            "return total;\n");
    collect("B.C", "long total, tot;");
    EXPECT_EQ(report(), HEADING +
                            "B.C         : long                             :     1\n"
                            "B.C         : tot                              :     1\n"
                            "A.C         : total                            :     4    9\n"
                            "B.C         :                                  :     1\n"
                            "A.C         : x2                               :     2\n");
    EXPECT_EQ(console.text, MessageTable[MSG_PROGRESS_ALL_XREF]);
    EXPECT_TRUE(tree.empty()) << "the tree is released as it is written";
}

// Six numbers fill a row. The six tabs of the next row reach column 48, just past the colon, so 55
// stands under the 3.
TEST_F(CrossReferenceReport, SeventhReferenceContinuesUnderTheFirst) {
    collect("A.C", work_with({{3, "fib"}, {5, "fib"}, {8, "fib"}, {13, "fib"}, {21, "fib"}, {34, "fib"}, {55, "fib"}}));
    EXPECT_EQ(report(), HEADING +
                            "A.C         : fib                              :     3    5    8   13   21   34\n"
                            "\t\t\t\t\t\t    55\n");
}

TEST_F(CrossReferenceReport, RightAlignedColumns) {
    ctx.options.mode_flags |= MODE_RIGHT_ALIGN;
    collect("A.C", "fib\n");
    collect("LONGNAME.C", "fib\n");
    EXPECT_EQ(report(), HEADING +
                            "        A.C :                              fib :     1\n"
                            " LONGNAME.C :                                  :     1\n");
}

TEST_F(CrossReferenceReport, SameFileGivenTwiceGivesTwoEntries) {
    collect("A.C", "x x\nx\n");
    collect("A.C", "x\n");
    EXPECT_EQ(report(), HEADING +
                            "A.C         : x                                :     1    2\n"
                            "A.C         :                                  :     1\n");
}

TEST_F(CrossReferenceReport, LongNamesAndJoinedMemberNames) {
    ctx.options.mode_flags |= MODE_WHOLE_STRUCT_NAMES;
    collect("A.C", std::string(35, 'a') + " = p->next;\n" + std::string(30, 'a') + "bcdef = s.field;\n");
    EXPECT_EQ(report(), HEADING +
                            "A.C         : aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa#  :     1    2\n"
                            "A.C         : p->next                          :     1\n"
                            "A.C         : s.field                          :     2\n");
}

TEST_F(CrossReferenceReport, EmptyTreeWritesTheHeadingOnly) {
    collect("A.C", "int\n#only a comment\n");
    EXPECT_EQ(report(), HEADING);
}

// The tree is not empty here, so it is the missing OUT_XREF flag alone that keeps both the file
// and the progress line away.
TEST_F(CrossReferenceReport, NothingWithoutTheOption) {
    collect("A.C", "x\n");
    ctx.options.output_flags = OUT_FUNCTION_XREF;
    write_cross_reference_report(ctx, tree);
    EXPECT_FALSE(std::filesystem::exists(dir.file("QUORIX.XRF")));
    EXPECT_EQ(console.text, "");
}

// The folder "none" does not exist, so neither the work file nor the report can be opened; each
// case has its own fatal text. The report is opened even when there are no names to write.
TEST_F(CrossReferenceReport, Failures) {
    EXPECT_EQ(test::fatal_text_of([&] {
                  analysis::collect_cross_references(ctx, scanner, tree, "A.C", dir.file("none/QUORIX.TMP"));
              }),
              MessageTable[MSG_WORK_FILE]);
    ctx.options.combined_name = dir.file("none/QUORIX");
    EXPECT_EQ(test::fatal_text_of([&] { write_cross_reference_report(ctx, tree); }), XRF_OPEN_FAILURE);
}

// Names that first occur in ascending order would make a plain search tree
// a chain of that length.
TEST_F(CrossReferenceReport, ManyNamesInAscendingOrder) {
    constexpr int COUNT = 200000;
    std::string work;
    for (int i = 0; i < COUNT; ++i) work += format("n%06d\n", i);
    collect("A.C", work);
    EXPECT_EQ(tree.size(), static_cast<size_t>(COUNT));
    std::string written = report();
    EXPECT_TRUE(written.starts_with(HEADING + "A.C         : n000000                          :     1\n"));
    EXPECT_TRUE(written.ends_with("A.C         : n199999                          :  200000\n"));
    EXPECT_TRUE(tree.empty());
}

// Rows made on several threads come out as one thread makes them: names
// in order across the chunks they are made in, each with its files; so do
// rows begun before the report is written.
TEST_F(CrossReferenceReport, ManyNamesReadTheSameWithOneJobOrManyAndBegunAhead) {
    constexpr int COUNT = 10000;
    std::string a;
    std::string b;
    for (int i = 0; i < COUNT; ++i) {
        a += format("n%05d\n", i);
        // Every thousandth name stands on seven lines of B.C.
        b += i % 1000 == 0 ? format("n%05d n%05d n%05d n%05d n%05d n%05d n%05d\n", i, i, i, i, i, i, i) : "\n";
    }
    // The seven uses of every thousandth name share one line of B.C and so give one number. The
    // bare line feeds in between keep name i on line i + 1 in both files, which lets one loop
    // build both kinds of row.
    std::string expected = HEADING;
    for (int i = 0; i < COUNT; ++i) {
        expected += format("A.C         : n%05d                           :  %4d\n", i, i + 1);
        if (i % 1000 == 0) expected += format("B.C         :                                  :  %4d\n", i + 1);
    }
    // Both files are collected again in each pass because the writing before it has emptied the
    // tree.
    for (unsigned jobs : {1u, 4u}) {
        for (bool ahead : {false, true}) {
            SCOPED_TRACE(testing::Message() << jobs << " jobs, begun ahead " << ahead);
            ctx.extended.jobs = jobs;
            collect("A.C", a);
            collect("B.C", b);
            if (ahead) {
                // Earlier passes have already left text on the console, so the check is that
                // beginning the rows adds nothing to it.
                const std::string told = console.text;
                std::unique_ptr<XrefRowsAhead> rows = begin_cross_reference_rows(ctx, tree);
                EXPECT_EQ(console.text, told) << "the progress line comes with the writing";
                // The rows are handed over to the writer, which takes ownership. report() cannot
                // be used here, as it writes without rows begun ahead.
                write_cross_reference_report(ctx, tree, std::move(rows));
                EXPECT_EQ(test::read_file(dir.file("QUORIX.XRF")), expected);
            } else {
                EXPECT_EQ(report(), expected);
            }
            EXPECT_TRUE(tree.empty());
        }
    }
}

// Rows begun for a report that is never written (the run ended before it)
// are dropped with what they made, and write nothing.
TEST_F(CrossReferenceReport, RowsBegunAndDroppedWriteNothing) {
    std::string work;
    for (int i = 0; i < 20000; ++i) work += format("n%05d\n", i);
    collect("A.C", work);
    ctx.extended.jobs = 4;
    // The rows are destroyed right after they are begun, possibly while threads still work on
    // them. The tree must keep all 20000 names afterwards: beginning rows does not release them,
    // only writing the report does.
    begin_cross_reference_rows(ctx, tree).reset();
    EXPECT_FALSE(std::filesystem::exists(dir.file("QUORIX.XRF")));
    EXPECT_EQ(tree.size(), 20000u);
}

}  // namespace
}  // namespace quorix::reports
