// The macros whose replacement text is being read, innermost on top, at
// most 50 (or the limit given when the stack is made).  While a macro is
// on the stack it is disabled, so that its own name in its replacement is
// not expanded again; reading its end mark (END_OF_EXPANSION) takes it off
// and enables it.
#pragma once

#include <cstdint>
#include <vector>

#include "preprocessor/diagnostics.hpp"
#include "preprocessor/internal/pp_constants.hpp"
#include "preprocessor/macro_table.hpp"

namespace quorix::preprocessor {

class ExpansionStack {
public:
    explicit ExpansionStack(Diagnostics& diag, int limit = MAX_EXPANSION_DEPTH) : diag_(diag), limit_(limit) {}

    int depth() const { return static_cast<int>(entries_.size()); }

    // Disables e and puts it on top; one expansion beyond the limit is fatal.
    void push(MacroEntry& e) {
        e.flags = static_cast<std::uint8_t>((e.flags & ~MACRO_ENABLED) | MACRO_EXPANDING);
        if (depth() == limit_) diag_.fatal(msg::EXPANSION_TOO_DEEP);
        entries_.push_back(&e);
    }
    // The end of the innermost expansion: its macro is enabled again.
    void end_expansion() {
        if (entries_.empty()) diag_.fatal(msg::INTERNAL_ERROR);
        MacroEntry& e = *entries_.back();
        e.flags = static_cast<std::uint8_t>((e.flags | MACRO_ENABLED) & ~MACRO_EXPANDING);
        entries_.pop_back();
    }

private:
    Diagnostics& diag_;
    const int limit_;
    std::vector<MacroEntry*> entries_;
};

}  // namespace quorix::preprocessor
