/*
 * Builds the whole CSV text in memory, then writes it in one go. metrics_csv starts from the
 * header and adds a record per entry in list order; write_metrics_csv does nothing when no path
 * was given.
 */
#include "exports/metrics_csv.hpp"

#include "exports/export_file.hpp"
#include "exports/export_text.hpp"

namespace quorix::exports {

namespace {

constexpr const char* HEADER =
    "file,name,line,file_local,first_line,last_line,lines,statements,max_brace_depth,parameters,complexity,"
    "fan_in,fan_out,max_if_depth\r\n";

// One field, quoted when it must be.
void append_field(std::string& out, std::string_view text) {
    if (text.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += text;
        return;
    }
    out.push_back('"');
    for (char c : text) {
        // A quote inside a quoted field is doubled: a"b comes out as "a""b".
        if (c == '"') out.push_back('"');
        out.push_back(c);
    }
    out.push_back('"');
}

void append_number(std::string& out, int n) {
    // The comma goes first, so a number can't open a record.
    out.push_back(',');
    out += std::to_string(n);
}

}  // namespace

std::string metrics_csv(const metrics::MetricsList& run) {
    std::string out = HEADER;
    for (const metrics::FunctionMetrics& m : run) {
        append_field(out, export_text(m.file));
        out.push_back(',');
        append_field(out, export_text(m.name));
        append_number(out, m.line);
        out += m.file_local ? ",1" : ",0";
        // This order must match the names in HEADER from first_line on, as nothing else ties a
        // figure to its column.
        for (int n : {m.first_line, m.last_line, m.lines, m.statements, m.max_depth, m.parameters, m.complexity,
                      m.fan_in, m.fan_out, m.max_if_depth})
            append_number(out, n);
        out += "\r\n";
    }
    return out;
}

void write_metrics_csv(const RunContext& ctx, const metrics::MetricsList& run) {
    const std::string& path = ctx.extended.metrics_path;
    if (path.empty()) return;
    auto out = create_export(path);
    out->write(metrics_csv(run));
    close_export(*out, path);
}

}  // namespace quorix::exports
