// The macros known while one source file is preprocessed: the built-in
// macros, the "defined" operator and every #define, found by name through
// a hash index that grows with them (today's headers define tens of
// thousands of macros per source, and every identifier of a condition is
// looked up).  An entry is never removed during a file: #undef clears
// MACRO_ENABLED and a later #define reuses the entry.  Names and bodies
// are kept in large blocks of text that live as long as the table, not
// one allocation each.
//
// A stored body is the replacement text with blank runs reduced to one
// blank, none at either end, and each parameter reference encoded as three
// bytes: PARAM_MARK, 'P' plus the parameter flags (stringized 'Q', pasted
// 'R'), and '0' plus the parameter's index.  With --modern a macro may be
// variadic: its last parameter takes the rest of the arguments, and its
// body may hold the marks of a __VA_OPT__ group and of a comma that goes
// when the rest is missing (pp_constants.hpp).
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory_resource>
#include <string>
#include <string_view>
#include <vector>

#include "preprocessor/diagnostics.hpp"

namespace quorix::preprocessor {

inline constexpr std::uint8_t MACRO_ENABLED = 1;
inline constexpr std::uint8_t MACRO_BUILTIN = 2;
// Set while the macro's replacement is being read: it is disabled then,
// but still defined.
inline constexpr std::uint8_t MACRO_EXPANDING = 4;

// The routine that produces a built-in macro's replacement.  Those after
// Eval exist with --modern only: the feature tests of #if, the _Pragma
// operator and the further built-ins of the host compiler.
enum class Builtin : std::uint8_t {
    None,
    File,
    Line,
    Time,
    Date,
    Eval,
    HasAttribute,
    HasCAttribute,
    HasBuiltin,
    HasInclude,
    HasIncludeNext,
    Pragma,
    Counter,
    IncludeLevel,
    BaseFile,
    FileName,
    Timestamp,
};

// The name under which the "defined" operator is registered: an
// object-like macro whose body is its own name.
inline constexpr std::string_view DEFINED_NAME = "defined";

struct MacroEntry {
    std::uint64_t name_hash = 0;  // of name, for the index
    std::string_view name;        // kept by the table
    std::string_view body;        // kept by the table
    Builtin handler = Builtin::None;
    std::uint8_t flags = 0;
    int param_count = 0;    // -1: object-like (and built-ins)
    bool variadic = false;  // the last parameter takes the rest of the arguments
};

class MacroTable {
public:
    explicit MacroTable(Diagnostics& diag) : diag_(diag), slots_(INITIAL_SLOTS, nullptr) {}
    MacroTable(const MacroTable&) = delete;
    MacroTable& operator=(const MacroTable&) = delete;

    // The entry for name, made (empty, disabled) when it is missing.
    MacroEntry& intern_macro(std::string_view name);
    MacroEntry* find_macro(std::string_view name) const;
    MacroEntry* find_enabled_macro(std::string_view name) const;
    void define_builtin(std::string_view name, Builtin handler);
    // Defines or redefines an ordinary macro, warning as a redefinition
    // deserves.
    void define_macro(std::string_view name, std::string_view body, int param_count, bool variadic = false);
    // Releases every entry; the table is empty afterwards.
    void free_macro_table();

private:
    // The index: open addressing over a power-of-two number of slots, at
    // most half of them used, doubled as the macros come.  It starts
    // small: a table is made for every source, most sources define far
    // fewer macros than the headers of a kernel build, and a large first
    // index is memory cleared (and on many systems mapped afresh) for
    // every one of them.
    static constexpr std::size_t INITIAL_SLOTS = 2048;
    static std::uint64_t hash(std::string_view name);
    std::size_t slot_of(std::string_view name, std::uint64_t h) const;
    void grow();
    // A copy of text that lives as long as the table.
    std::string_view keep(std::string_view text);

    Diagnostics& diag_;
    std::vector<MacroEntry*> slots_;
    // The entries, which stay in place as the table grows.
    std::deque<MacroEntry> entries_;
    // The kept names and bodies, in large blocks released with the table.
    static constexpr std::size_t TEXT_BLOCK_SIZE = 64 * 1024;
    std::pmr::monotonic_buffer_resource texts_{TEXT_BLOCK_SIZE};
};

}  // namespace quorix::preprocessor
