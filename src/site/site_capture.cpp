/*
 * Gathers what the site needs of a source in two steps. make_source_lines fills a SourceLines from
 * the work text, and SiteCapture::keep later moves its contents into the stored list.
 */
#include "site/site_capture.hpp"

#include "common/work_text.hpp"
#include "platform/paths.hpp"

namespace quorix::site {

std::vector<int> brace_depths(std::string_view text) {
    std::vector<int> depths;
    int depth = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Stored before the line's own braces count: the lines "{", "x" and "}" get 0, 1 and 1.
        depths.push_back(depth);
        if (!line.empty() && line[0] == '#') {
            const size_t mark = line.find(static_cast<char>(COMMENT_END_MARK));
            line = mark == std::string_view::npos ? std::string_view() : line.substr(mark + 1);
        }
        for (char c : line) {
            if (c == '{') ++depth;
            if (c == '}' && depth > 0) --depth;
        }
        // Steps past the newline, or past the end when the last line has none; a final newline
        // adds no extra entry.
        start = end + 1;
    }
    return depths;
}

void make_source_lines(const RunContext& ctx, std::string_view work_text, preprocessor::SkippedLines skipped,
                       const std::string& output_base, SourceLines& lines) {
    lines.made = true;
    lines.skipped = std::move(skipped);
    lines.depth = brace_depths(work_text);
    if (ctx.options.mode(MODE_ERROR_REPORT)) lines.error_report = platform::host_path(output_base + ".ERR");
}

void SiteCapture::keep(const std::string* file, size_t kept_index, SourceLines&& lines) {
    // An unfilled SourceLines adds no entry.
    if (!enabled_ || !lines.made) return;
    SiteSource& s = sources_.emplace_back();
    // Only the pointer is stored, so the string must outlive its use here.
    s.file = file;
    s.kept_index = kept_index;
    s.skipped = std::move(lines.skipped);
    s.depth = std::move(lines.depth);
    s.error_report = std::move(lines.error_report);
}

}  // namespace quorix::site
