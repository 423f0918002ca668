#include "exports/exports.hpp"

#include "exports/callers_report.hpp"
#include "exports/dot_export.hpp"
#include "exports/json_export.hpp"
#include "exports/tags_export.hpp"

namespace quorix::exports {

void write_exports(const RunContext& ctx, const analysis::FunctionTable& table, const analysis::XrefTree& xref_tree,
                   const KeptSources& sources) {
    write_callers_report(ctx, table);
    write_json(ctx, table, xref_tree, sources);
    write_call_graph(ctx, table);
    write_include_graph(ctx, sources);
    write_tags(ctx, table, sources);
}

}  // namespace quorix::exports
