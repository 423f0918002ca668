// A source's results merged into the run-wide tables: what crosses from one
// file to the next (the functions known from earlier files, the comment
// pending at a file's end) is decided in the merge, whatever order the
// results were made in; a pass that read no comment line leaves the
// pending comment alone.
#include "results/source_results.hpp"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "common/format.hpp"
#include "support/test_support.hpp"

namespace quorix::results {
namespace {

struct MergeFixture : ::testing::Test {
    MergeFixture() {
        for (const char* w : {"int", "void", "return"}) ctx.keywords.add(w);
        ctx.options.output_flags = OUT_DEFINITIONS | OUT_XREF;
        ctx.options.mode_flags = MODE_COMMENTS;
    }

    // The results of a source whose work file is text, made as a worker
    // makes them.
    SourceResults made_from(const std::string& shown, const std::string& text) {
        SourceResults r;
        r.shown = shown;
        r.work_file_made = true;
        find_functions_in(ctx, *platform::InputFile::from_bytes(text), r);
        r.trailing_comment = find_xref_in(ctx, *platform::InputFile::from_bytes(text), r);
        return r;
    }

    void merge(SourceResults& r) {
        RunTables tables{functions, header_prototypes, xref, kept, folders, names, pending, metrics, site};
        merge_source_results(ctx, r, "", r.shown, tables);
    }

    std::string records() const {
        std::string out;
        for (const analysis::FunctionRecord& r : functions.records())
            out += format("%d %s %s:%d\n", r.kind, r.entry->name.c_str(), r.file->c_str(), r.line);
        return out;
    }

    test::CaptureConsole console;
    RunContext ctx{console};
    analysis::FunctionTable functions;
    analysis::HeaderPrototypes header_prototypes;
    analysis::XrefTree xref;
    exports::KeptSources kept;
    metrics::MetricsList metrics;
    site::SiteCapture site;
    platform::InputFolders folders;
    std::deque<std::string> names;
    std::string pending;
};

TEST_F(MergeFixture, ResultsMadeInAnyOrderMergeAsOneWalkInFileOrderWould) {
    // b.c is made first, as a worker may finish it first: its name "a"
    // without '(' becomes a call only because a.c, merged before it,
    // defines a.
    SourceResults b = made_from("b.c", "int b(void) {\nreturn a;\n}\n");
    SourceResults a = made_from("a.c", "#the comment of a\nint a(void) {\n}\n#left at the end\n");
    merge(a);
    merge(b);
    EXPECT_EQ(records(), "0 a a.c:2\n0 b b.c:1\n1 a b.c:2\n");
    EXPECT_EQ(functions.find_function_entry("a")->comment, "the comment of a");
    // The comment left at the end of a.c is what b takes.
    EXPECT_EQ(functions.find_function_entry("b")->comment, "left at the end");
    std::vector<std::string> places_of_a;
    for (std::uint32_t number : xref.names_in_order())
        if (xref.name(number) == "a")
            xref.for_each_place(number, [&](const std::string& file, std::span<const int>) {
                places_of_a.push_back(file);
            });
    EXPECT_EQ(places_of_a, (std::vector<std::string>{"a.c", "b.c"}));
    // Merged results are released.
    EXPECT_TRUE(a.functions.events.empty() && a.xref.empty());
}

TEST_F(MergeFixture, TheSiteKeepsEachSourcesLinesBesideItsKeptEntryInFileOrder) {
    ExtendedOptions html;
    html.html_path = "site";
    kept.configure(html);
    site.configure(html);
    SourceResults b = made_from("b.c", "int b;\n");
    b.site_lines = {true, {{2, 3}}, {0, 1}, ""};
    SourceResults a = made_from("a.c", "int a;\n");
    a.site_lines = {true, {}, {0}, "out/a.ERR"};
    SourceResults unmade = made_from("c.c", "int c;\n");  // no site lines: no page
    merge(a);
    merge(unmade);
    merge(b);
    ASSERT_EQ(site.sources().size(), 2u);
    EXPECT_EQ(*site.sources()[0].file, "a.c");
    EXPECT_EQ(site.sources()[0].error_report, "out/a.ERR");
    EXPECT_EQ(*site.sources()[1].file, "b.c");
    EXPECT_EQ(kept.sources()[site.sources()[1].kept_index].name, "b.c");
    EXPECT_EQ(site.sources()[1].depth, (std::vector<int>{0, 1}));
    ASSERT_EQ(site.sources()[1].skipped.size(), 1u);
    EXPECT_EQ(site.sources()[1].skipped[0].first, 2);
}

TEST_F(MergeFixture, APassThatReadsNoCommentLineLeavesThePendingCommentAlone) {
    CommentWatch none(ctx);
    analysis::find_cross_references(none.scanner(), *platform::InputFile::from_bytes("int x;\n"));
    EXPECT_FALSE(none.last_comment().has_value());
    CommentWatch empty(ctx);
    analysis::find_cross_references(empty.scanner(), *platform::InputFile::from_bytes("#\nint x;\n"));
    EXPECT_EQ(empty.last_comment(), std::optional<std::string>(""));
}

}  // namespace
}  // namespace quorix::results
