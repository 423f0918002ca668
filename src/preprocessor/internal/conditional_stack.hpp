// The open conditional groups: where each began (the file and line of the
// #if, #ifdef or #ifndef that opened it), innermost on top, at most 20.
// Whether a group is taken is implicit in who is reading it (the directive
// loop or the skipped-group reader); the stack is kept for the message at
// the end of input and for the "#if がありません" checks.
#pragma once

#include <array>
#include <string>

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

    explicit ConditionalStack(Diagnostics& diag) : diag_(diag) {}

    int depth() const { return depth_; }
    // Notes a group that opens at where; beyond the limit that is an error
    // and the group is not noted.
    void open(const IncludeFrame& where) {
        if (depth_ == MAX_CONDITIONAL_DEPTH) {
            diag_.error(msg::IF_TOO_DEEP);
            return;
        }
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
    std::array<Entry, MAX_CONDITIONAL_DEPTH> entries_;
    int depth_ = 0;
};

}  // namespace quorix::preprocessor
