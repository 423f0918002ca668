// The report walks the work file with the function walk of the extraction,
// so it sees the same functions.  Each candidate starts a tree of its own;
// the characters of its parameter group, of the text before '{' and of its
// body go to the collector.  A prototype's tree is dropped unwritten; a
// definition writes a header line with the line its name stands on and then
// its identifiers, eight line numbers to a row, without a file column.
// The function's own name is read before its group and so is not listed.
#include "reports/function_cross_reference.hpp"

#include "analysis/function_walker.hpp"
#include "common/names.hpp"
#include "analysis/work_file.hpp"
#include "common/fatal.hpp"
#include "common/messages.hpp"
#include "common/report_output.hpp"
#include "platform/output_file.hpp"
#include "reports/function_identifier_collector.hpp"
#include "reports/xref_writer.hpp"

namespace quorix::reports {

namespace {

using analysis::WalkStage;
using platform::InputFile;
using platform::OutputFile;

class FunctionXrefWriter final : public analysis::FunctionWalker {
public:
    FunctionXrefWriter(const RunContext& ctx, analysis::Scanner& scanner, OutputFile& out)
        : FunctionWalker(scanner),
          ctx_(ctx),
          out_(out),
          layout_{FUNCTION_REFERENCES_PER_LINE, ctx.options.mode(MODE_RIGHT_ALIGN)},
          xref_{scanner, {}} {}

    bool found() const { return found_; }

private:
    void on_candidate() override { xref_.function_names.clear(); }
    void on_group_char(int c, InputFile& in) override { collect_function_identifier(xref_, c, in); }
    void on_prototype() override { xref_.function_names.clear(); }
    void on_not_function() override { xref_.function_names.clear(); }
    void on_definition() override {
        out_.print(ctx_.text(TXT_FUNCTION_XREF_HEAD), cut_name(candidate_name()).c_str(), resume_line());
        found_ = true;
        in_definition_ = true;
    }
    void on_header_char(int c, InputFile& in) override { collect_function_identifier(xref_, c, in); }
    void on_body_char(int c, InputFile& in) override { collect_function_identifier(xref_, c, in); }
    // None of them starts a name; the last decides whether the next may.
    void on_body_text(std::string_view text) override {
        xref_.scanner.note_passed_character(static_cast<unsigned char>(text.back()));
    }
    void on_body_end() override { write_function(); }

    // A comment line inside the text the collector reads stands for a line
    // feed before the next character.
    void on_comment_line(WalkStage stage) override {
        if (stage == WalkStage::Group || stage == WalkStage::Header || stage == WalkStage::Body)
            scanner().note_line_start();
    }

    // The file ended inside a group or before a '{': a definition whose
    // header line is written still lists what was collected for it.
    void on_cut_short() override {
        if (in_definition_)
            write_function();
        else
            xref_.function_names.clear();
    }

    void write_function() {
        write_function_xref(out_, xref_.function_names, layout_);
        in_definition_ = false;
    }

    const RunContext& ctx_;
    OutputFile& out_;
    const XrefLayout layout_;
    FunctionXref xref_;
    bool found_ = false;
    bool in_definition_ = false;
};

void write_report(const RunContext& ctx, analysis::Scanner& scanner, InputFile& in, OutputFile& out,
                  const std::string& path, const MacroFacts& facts) {
    scanner.note_line_start();
    out.write(ctx.text(TXT_REPORT_BANNER));
    out.write(ctx.text(MSG_TITLE_FUNCTION_XREF));
    out.write(RULE_LINE);

    FunctionXrefWriter writer(ctx, scanner, out);
    if (ctx.extended.modern) writer.set_macro_facts(&facts);
    writer.walk(in);
    if (!writer.found()) out.print("\n%s", ctx.text(TXT_NO_FUNCTIONS));
    close_output_or_fail(out, MSG_OUTPUT_OPEN, path);
}

}  // namespace

void write_function_cross_reference(const RunContext& ctx, analysis::Scanner& scanner,
                                    const std::string& work_path, const std::string& output_base,
                                    const MacroFacts& facts) {
    const std::string path = output_base + ".XRF";
    auto out = create_output_or_fail(path, MSG_OUTPUT_OPEN, report_encoding(ctx));
    auto in = analysis::open_work_file(ctx, work_path);
    write_report(ctx, scanner, *in, *out, path, facts);
}

void write_function_cross_reference(const RunContext& ctx, analysis::Scanner& scanner, platform::InputFile& in,
                                    platform::OutputFiles& files, const std::string& output_base,
                                    const MacroFacts& facts) {
    const std::string path = output_base + ".XRF";
    auto out = files.create(path, report_encoding(ctx));
    if (out == nullptr) fatal_error(MSG_OUTPUT_OPEN, writing_culprit(path));
    write_report(ctx, scanner, in, *out, path, facts);
}

}  // namespace quorix::reports
