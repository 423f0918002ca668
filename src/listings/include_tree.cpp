// The include list holds the directives in the order they were met, which
// is the pre-order of the tree: a record's children are the records right
// after it with a higher level.  The rows are drawn with the PC-98
// box-drawing characters and the full-width space, two bytes each.  The
// walk keeps its own stack of pending siblings, so its depth does not rest
// on the program's call stack.
#include "listings/include_tree.hpp"

#include <optional>
#include <vector>

#include "common/fatal.hpp"
#include "common/report_output.hpp"
#include "common/format.hpp"
#include "common/messages.hpp"
#include "common/tree_marks.hpp"
#include "platform/output_file.hpp"

namespace quorix::listings {

namespace {


using preprocessor::IncludeList;

// The first record after the subtree of list[i], when it has the same
// level; none when the list ends or a lower level comes first.
std::optional<size_t> next_sibling(const IncludeList& list, size_t i) {
    size_t j = i + 1;
    while (j < list.size() && list[j].level > list[i].level) ++j;
    if (j < list.size() && list[j].level == list[i].level) return j;
    return std::nullopt;
}

}  // namespace

void write_include_subtree(platform::OutputFile& out, const IncludeList& include_list, size_t first,
                           const std::string& prefix, const std::string& source_name) {
    struct Pending {
        size_t record;
        std::string prefix;
    };
    std::vector<Pending> stack;
    if (first < include_list.size()) stack.push_back({first, prefix});
    while (!stack.empty()) {
        size_t i = stack.back().record;
        std::string row_prefix = stack.back().prefix;
        std::optional<size_t> sibling = next_sibling(include_list, i);

        out.print("%11s:", source_name.c_str());
        out.print("%4d", include_list[i].line);
        out.write(row_prefix);
        out.write(FULL_WIDTH_SPACE);
        out.write(sibling ? BRANCH_MARK : LAST_BRANCH_MARK);
        out.write(include_list[i].file_name);
        out.write("\n");

        // The siblings come after the children: the entry on the stack
        // moves on to the next sibling (or goes) before the child is pushed.
        if (sibling)
            stack.back().record = *sibling;
        else
            stack.pop_back();
        if (i + 1 < include_list.size() && include_list[i + 1].level > include_list[i].level) {
            std::string child_prefix = row_prefix + FULL_WIDTH_SPACE + (sibling ? VERTICAL_MARK : FULL_WIDTH_SPACE);
            stack.push_back({i + 1, std::move(child_prefix)});
        }
    }
}

void free_include_list(IncludeList& include_list) { IncludeList().swap(include_list); }

namespace {

void write_tree(platform::OutputFile& out, const RunContext& ctx, const std::string& source_name,
                const IncludeList& include_list) {
    out.write(ctx.text(TXT_REPORT_BANNER));
    out.write(ctx.text(MSG_TITLE_INCLUDE_TREE));
    out.write(RULE_LINE);  // the next output begins with the line feed that ends it

    if (include_list.empty()) {
        out.print("\n%s", ctx.text(TXT_NO_INCLUDES));
    } else {
        out.print(ctx.text(TXT_SOURCE_ROOT), source_name.c_str());
        out.print("\t\t %s\n", source_name.c_str());
        write_include_subtree(out, include_list, 0, ":", source_name);
    }
}

}  // namespace

void write_include_tree(const RunContext& ctx, const std::string& work_path, const std::string& output_base,
                        const std::string& source_name, IncludeList& include_list) {
    (void)work_path;  // the tree comes from the include list alone
    auto out = create_output_or_fail(output_base + ".ICT", MSG_OUTPUT_OPEN, report_encoding(ctx));
    write_tree(*out, ctx, source_name, include_list);
    free_include_list(include_list);
    close_output_or_fail(*out, MSG_OUTPUT_OPEN, output_base + ".ICT");
}

void write_include_tree(const RunContext& ctx, platform::OutputFiles& files, const std::string& output_base,
                        const std::string& source_name, const IncludeList& include_list) {
    auto out = files.create(output_base + ".ICT", report_encoding(ctx));
    if (out == nullptr) fatal_error(MSG_OUTPUT_OPEN, writing_culprit(output_base + ".ICT"));
    write_tree(*out, ctx, source_name, include_list);
    close_output_or_fail(*out, MSG_OUTPUT_OPEN, output_base + ".ICT");
}

}  // namespace quorix::listings
