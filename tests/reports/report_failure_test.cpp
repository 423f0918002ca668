// Each run-wide report writes only with its own option, and one that cannot
// be created ends the run with its own text.
#include <filesystem>

#include "reports/call_site_report.hpp"
#include "reports/call_tree_report.hpp"
#include "reports/definition_report.hpp"
#include "report_fixture.hpp"

namespace quorix::reports {
namespace {

struct Writer {
    std::uint8_t flag;
    void (*write)(const RunContext&, const analysis::FunctionTable&);
    const char* extension;
    const char* failure;
};
const Writer WRITERS[] = {
    {OUT_CALL_TREE, write_call_tree, ".TRE", "ﾌｧｲﾙがｵｰﾌﾟﾝできません。: TRE ﾌｧｲﾙ"},
    {OUT_DEFINITIONS, write_definition_report, ".DEF", "ﾌｧｲﾙがｵｰﾌﾟﾝできません。: DEF ﾌｧｲﾙ"},
    {OUT_CALL_SITES, write_call_site_report, ".USE", "ﾌｧｲﾙがｵｰﾌﾟﾝできません。: USE ﾌｧｲﾙ"},
};

TEST_F(ReportFixture, EachReportNeedsItsOwnOption) {
    extract("A.C", "void f(void) { g(); }\n");
    for (const Writer& w : WRITERS) {
        ctx.options.output_flags = static_cast<std::uint8_t>(0xFF & ~w.flag);
        w.write(ctx, table);
        EXPECT_FALSE(std::filesystem::exists(std::string("QUORIX") + w.extension)) << w.extension;
    }
    EXPECT_EQ(console.text, "");
}

TEST_F(ReportFixture, ReportThatCannotBeCreatedEndsTheRun) {
    ctx.options.combined_name = "missing\\QUORIX";
    ctx.options.output_flags = 0xFF;
    for (const Writer& w : WRITERS)
        EXPECT_EQ(test::fatal_text_of([&] { w.write(ctx, table); }), w.failure) << w.extension;
}

// A report whose writing fails (here a full disk, shown when the file is
// closed) ends the run too, instead of letting it finish as if written.
TEST_F(ReportFixture, ReportThatCannotBeWrittenEndsTheRun) {
    extract("A.C", "void f(void) { g(); }\n");
    ctx.options.output_flags = 0xFF;
    for (const Writer& w : WRITERS) {
        std::filesystem::create_symlink("/dev/full", std::string("QUORIX") + w.extension);
        EXPECT_EQ(test::fatal_text_of([&] { w.write(ctx, table); }), w.failure) << w.extension;
    }
}

}  // namespace
}  // namespace quorix::reports
