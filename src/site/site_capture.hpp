// What the site keeps of each source beside what the exports keep
// (exports::KeptSources: name, path, include list): the lines its skipped
// #if groups left out, the brace depth at the start of each line of its
// work file, and where its check report is.  A source's part (SourceLines)
// is made with the rest of its results, by the worker that prepares it or
// in its turn, while the work file stands; the merge of its results hands
// it over in file order.  Nothing is kept without --html.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "common/run_context.hpp"
#include "preprocessor/include_record.hpp"

namespace quorix::site {

// The site's part of one source's results.
struct SourceLines {
    bool made = false;
    preprocessor::SkippedLines skipped;
    std::vector<int> depth;    // brace depth before each line, line 1 first
    std::string error_report;  // the host path of its check report (-E), else empty
};

// Fills lines from the source's work file text, the lines its skipped
// groups left out, and the name its reports are written under.
void make_source_lines(const RunContext& ctx, std::string_view work_text, preprocessor::SkippedLines skipped,
                       const std::string& output_base, SourceLines& lines);

struct SiteSource {
    const std::string* file = nullptr;  // the run's copy of the source's name (places point to it)
    size_t kept_index = 0;              // its entry in exports::KeptSources
    preprocessor::SkippedLines skipped;
    std::vector<int> depth;
    std::string error_report;
};

class SiteCapture {
public:
    void configure(const ExtendedOptions& settings) { enabled_ = !settings.html_path.empty(); }
    bool enabled() const { return enabled_; }

    // The source kept as kept_index, analysed as file, with its lines as
    // made; nothing when they were not.
    void keep(const std::string* file, size_t kept_index, SourceLines&& lines);

    const std::deque<SiteSource>& sources() const { return sources_; }

private:
    bool enabled_ = false;
    std::deque<SiteSource> sources_;
};

// The brace depth before each line of a work file's text: comment text
// (a line's part before the comment-end mark, or all of a line that
// starts with '#') holds no braces; the depth never goes below 0.
std::vector<int> brace_depths(std::string_view work_text);

}  // namespace quorix::site
