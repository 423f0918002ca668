#include "exports/kept_sources.hpp"

#include <filesystem>

#include "platform/paths.hpp"

namespace quorix::exports {

std::string host_file_path(const std::string& core_path) {
    return std::filesystem::path(platform::resolve_for_reading(core_path)).lexically_normal().string();
}

void KeptSources::configure(const ExtendedOptions& s) {
    keep_includes_ = !s.json_path.empty() || !s.include_dot_path.empty();
    keep_conditionals_ = !s.json_path.empty();
    keep_sources_ = keep_includes_ || !s.tags_path.empty() || !s.dot_path.empty();
}

void KeptSources::begin_source(const RunContext& ctx, const std::string& found_name) {
    if (!keep_sources_) return;
    KeptSource& source = sources_.emplace_back();
    source.name = found_name;
    source.path = host_file_path(ctx.options.input_path + found_name);
    by_name_.try_emplace(found_name, sources_.size() - 1);
    if (keep_conditionals_ && ctx.options.output(OUT_CONDITIONALS)) {
        source.conditionals_kept = true;
        source.conditionals.swap(pending_conditionals_);
    }
    pending_conditionals_.clear();
}

void KeptSources::keep_includes(const preprocessor::IncludeList& include_list) {
    if (!keep_includes_ || sources_.empty()) return;
    sources_.back().includes_kept = true;
    sources_.back().includes = include_list;
}

std::string KeptSources::path_of(const std::string& name) const {
    auto it = by_name_.find(name);
    return it == by_name_.end() ? name : sources_[it->second].path;
}

}  // namespace quorix::exports
