// The headers of a run known to be guarded: each is all one "#ifndef NAME"
// group, and a reading of it while NAME was defined has shown that such a
// reading passes over the whole file (include_guard.cpp tells how).  A
// source's preprocessing learns it of a header the first time it passes
// over one and remembers it to the end of the source; this memory keeps
// it for the rest of the run, so that the later sources need not read the
// header a second time to find it out.
//
// What a reading has shown holds for the text that was read, so only
// headers whose text the run keeps (platform::TextCache) are noted here:
// every later open of such a header reads the same text.  Sources
// preprocessed on several threads share one memory: every member may be
// called from any thread.
#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace quorix::preprocessor {

struct HeaderGuard {
    std::string name;          // the name of the #ifndef
    std::size_t longest_line;  // the length of the longest line, which bounds the tokens
};

class GuardedHeaders {
public:
    // What is known of the header opened under path.
    std::optional<HeaderGuard> find(const std::string& path) const;
    void note(const std::string& path, const HeaderGuard& guard);

private:
    mutable std::mutex mutex_;
    std::unordered_map<std::string, HeaderGuard> guards_;
};

}  // namespace quorix::preprocessor
