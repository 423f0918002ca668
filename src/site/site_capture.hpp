// What the site keeps of each source while the run goes on, beside what
// the exports keep (exports::KeptSources: name, path, include list): the
// lines its skipped #if groups left out, and the brace depth at the start
// of each line, read from its work file before the file is removed.  The
// driver hands each source over in file order; nothing is kept without
// --html.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "common/run_context.hpp"
#include "preprocessor/include_record.hpp"

namespace quorix::site {

struct SiteSource {
    const std::string* file = nullptr;  // the run's copy of the source's name (places point to it)
    size_t kept_index = 0;              // its entry in exports::KeptSources
    preprocessor::SkippedLines skipped;
    std::vector<int> depth;  // brace depth before each line, line 1 first
    std::string error_report;  // the host path of its check report (-E), else empty
};

class SiteCapture {
public:
    void configure(const ExtendedOptions& settings) { enabled_ = !settings.html_path.empty(); }
    bool enabled() const { return enabled_; }

    // The source kept as kept_index, analysed as file, after its work file
    // (at work_path) was written; its reports are named output_base.
    void capture(const RunContext& ctx, const std::string* file, size_t kept_index,
                 preprocessor::SkippedLines skipped, const std::string& work_path, const std::string& output_base);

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
