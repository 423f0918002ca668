// The macros whose replacement text is being read, innermost on top, at
// most 50.  While a macro is on the stack it is disabled, so that its own
// name in its replacement is not expanded again; reading its end mark
// (END_OF_EXPANSION) takes it off and enables it.
#pragma once

#include <array>
#include <cstdint>

#include "preprocessor/diagnostics.hpp"
#include "preprocessor/internal/pp_constants.hpp"
#include "preprocessor/macro_table.hpp"

namespace quorix::preprocessor {

class ExpansionStack {
public:
    explicit ExpansionStack(Diagnostics& diag) : diag_(diag) {}

    int depth() const { return depth_; }

    // Disables e and puts it on top; a 51st expansion is fatal.
    void push(MacroEntry& e) {
        e.flags &= static_cast<std::uint8_t>(~MACRO_ENABLED);
        if (depth_ == MAX_EXPANSION_DEPTH) diag_.fatal(msg::EXPANSION_TOO_DEEP);
        entries_[depth_++] = &e;
    }
    // The end of the innermost expansion: its macro is enabled again.
    void end_expansion() {
        if (depth_ == 0) diag_.fatal(msg::INTERNAL_ERROR);
        entries_[--depth_]->flags |= MACRO_ENABLED;
    }

private:
    Diagnostics& diag_;
    std::array<MacroEntry*, MAX_EXPANSION_DEPTH> entries_{};
    int depth_ = 0;
};

}  // namespace quorix::preprocessor
