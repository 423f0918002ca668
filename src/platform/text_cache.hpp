// The texts of the headers a run has read, kept for the run: the sources
// of a project include the same headers again and again, and each is read
// from disk once.  A kept text is the file's text as it was first read
// (after text-mode translation), as the run's memory of its input folders
// keeps each folder as it was first listed.  Only texts read without an
// error are kept, and only while their total size stays within the budget
// given when the cache is made; past it, a header is read afresh each time.
//
// Sources preprocessed on several threads share one cache: every member
// may be called from any thread.
#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace quorix::platform {

class TextCache {
public:
    // A quarter of a gigabyte: far more than the headers of a kernel build.
    static constexpr std::size_t DEFAULT_BUDGET = std::size_t{256} << 20;

    explicit TextCache(std::size_t budget = DEFAULT_BUDGET) : budget_(budget) {}
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    // The kept text of the file host_path names, or null.
    std::shared_ptr<const std::string> find(const std::string& host_path) const;
    // Keeps text as the text of host_path and returns the kept one (a text
    // kept for it before stays); null when the budget does not allow it.
    std::shared_ptr<const std::string> keep(const std::string& host_path, std::shared_ptr<const std::string> text);

    using Texts = std::unordered_map<std::string, std::shared_ptr<const std::string>>;
    // Every kept text, taken out of the cache, which starts empty again:
    // for freeing them elsewhere.
    std::unique_ptr<Texts> take_all();

private:
    mutable std::mutex mutex_;
    Texts texts_;
    std::size_t used_ = 0;
    const std::size_t budget_;
};

}  // namespace quorix::platform
