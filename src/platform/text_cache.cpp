// The cache is one map under one lock; files are read outside it, so two
// threads that want the same header at once may both read it, and the
// first to keep it wins.
#include "platform/text_cache.hpp"

namespace quorix::platform {

std::shared_ptr<const std::string> TextCache::find(const std::string& host_path) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = texts_.find(host_path);
    return it == texts_.end() ? nullptr : it->second;
}

std::shared_ptr<const std::string> TextCache::keep(const std::string& host_path,
                                                    std::shared_ptr<const std::string> text) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (const auto it = texts_.find(host_path); it != texts_.end()) return it->second;
    if (text->size() > budget_ - used_) return nullptr;
    used_ += text->size();
    texts_.emplace(host_path, text);
    return text;
}

std::unique_ptr<TextCache::Texts> TextCache::take_all() {
    std::lock_guard<std::mutex> hold(mutex_);
    auto taken = std::make_unique<Texts>(std::move(texts_));
    texts_.clear();
    used_ = 0;
    return taken;
}

}  // namespace quorix::platform
