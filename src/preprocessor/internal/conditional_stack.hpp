// The open conditional groups: where each began (the file and line of the
// #if, #ifdef or #ifndef that opened it), innermost on top, at most 20 (or
// the limit given when the stack is made).
// Whether a group is taken is implicit in who is reading it (the directive
// loop or the skipped-group reader); the stack is kept for the message at
// the end of input and for the "#if がありません" checks.
#pragma once

#include <string>
#include <vector>

#include "preprocessor/diagnostics.hpp"
#include "preprocessor/internal/include_stack.hpp"
#include "preprocessor/internal/pp_constants.hpp"

namespace quorix::preprocessor {

class ConditionalStack {
public:
    struct Entry {
        std::string file_name;
        int line = 0;
    };

    explicit ConditionalStack(Diagnostics& diag, int limit = MAX_CONDITIONAL_DEPTH) : diag_(diag), limit_(limit) {}

    int depth() const { return depth_; }
    // Notes a group that opens at where; beyond the limit that is an error
    // and the group is not noted.
    void open(const IncludeFrame& where) {
        if (depth_ == limit_) {
            diag_.error(msg::IF_TOO_DEEP);
            return;
        }
        if (depth_ == static_cast<int>(entries_.size())) entries_.emplace_back();
        Entry& entry = entries_[depth_++];
        entry.file_name = where.file_name;
        entry.line = where.line;
    }
    // The innermost open group ends, when there is one.
    void close() {
        if (depth_ > 0) --depth_;
    }
    const Entry& innermost() const { return entries_[depth_ - 1]; }

private:
    Diagnostics& diag_;
    const int limit_;
    std::vector<Entry> entries_;
    int depth_ = 0;
};

}  // namespace quorix::preprocessor
