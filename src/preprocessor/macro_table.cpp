// The index hashes a name eight bytes at a time, and a slot holds an entry
// whose hash is compared before its name.  A text longer than a quarter of
// a block gets a block of its own, so that little of a block goes unused.
#include "preprocessor/macro_table.hpp"

#include <cstring>

namespace quorix::preprocessor {

std::uint64_t MacroTable::hash(std::string_view name) {
    std::uint64_t h = 0x9E3779B97F4A7C15ull ^ name.size();
    std::size_t i = 0;
    for (; i + 8 <= name.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, name.data() + i, 8);
        h = (h ^ word) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 31;
    }
    if (i < name.size()) {
        std::uint64_t word = 0;
        std::memcpy(&word, name.data() + i, name.size() - i);
        h = (h ^ word) * 0x94D049BB133111EBull;
        h ^= h >> 29;
    }
    return h ^ (h >> 32);
}

// The slot that holds name, or the empty one where it would go.
std::size_t MacroTable::slot_of(std::string_view name, std::uint64_t h) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = h & mask;; i = (i + 1) & mask) {
        const MacroEntry* e = slots_[i];
        if (e == nullptr || (e->name_hash == h && e->name == name)) return i;
    }
}

void MacroTable::grow() {
    slots_.assign(slots_.size() * 2, nullptr);
    for (MacroEntry& e : entries_) slots_[slot_of(e.name, e.name_hash)] = &e;
}

std::string_view MacroTable::keep(std::string_view text) {
    if (text.empty()) return {};
    char* const at = static_cast<char*>(texts_.allocate(text.size(), 1));
    std::memcpy(at, text.data(), text.size());
    return std::string_view(at, text.size());
}

MacroEntry* MacroTable::find_macro(std::string_view name) const { return slots_[slot_of(name, hash(name))]; }

MacroEntry* MacroTable::find_enabled_macro(std::string_view name) const {
    MacroEntry* e = find_macro(name);
    return e != nullptr && (e->flags & MACRO_ENABLED) ? e : nullptr;
}

MacroEntry& MacroTable::intern_macro(std::string_view name) {
    const std::uint64_t h = hash(name);
    MacroEntry*& slot = slots_[slot_of(name, h)];
    if (slot != nullptr) return *slot;
    MacroEntry& e = entries_.emplace_back();
    e.name = keep(name);
    e.name_hash = h;
    slot = &e;
    if (entries_.size() * 2 > slots_.size()) grow();
    return e;
}

void MacroTable::define_builtin(std::string_view name, Builtin handler) {
    MacroEntry& e = intern_macro(name);
    e.handler = handler;
    e.body = {};
    e.flags = MACRO_ENABLED | MACRO_BUILTIN;
    e.param_count = -1;
    e.variadic = false;
}

void MacroTable::define_macro(std::string_view name, std::string_view body, int param_count, bool variadic) {
    MacroEntry& e = intern_macro(name);
    if (e.flags & MACRO_ENABLED) {
        if (name == DEFINED_NAME)
            diag_.warning(msg::DEFINED_AS_MACRO, name);
        else if ((e.flags & MACRO_BUILTIN) || e.body != body)
            diag_.warning(msg::REDEFINED, name);
    }
    if (e.body != body) e.body = keep(body);
    e.handler = Builtin::None;
    e.flags = MACRO_ENABLED;
    e.param_count = param_count;
    e.variadic = variadic;
}

void MacroTable::free_macro_table() {
    slots_.assign(INITIAL_SLOTS, nullptr);
    entries_.clear();
    texts_.release();
}

}  // namespace quorix::preprocessor
