// One map under one lock: a source asks about each header it finds once.
#include "preprocessor/guarded_headers.hpp"

namespace quorix::preprocessor {

std::optional<HeaderGuard> GuardedHeaders::find(const std::string& path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = guards_.find(path);
    if (it == guards_.end()) return std::nullopt;
    return it->second;
}

void GuardedHeaders::note(const std::string& path, const HeaderGuard& guard) {
    std::lock_guard<std::mutex> lock(mutex_);
    guards_.insert_or_assign(path, guard);
}

}  // namespace quorix::preprocessor
