// Lookup walks one hash chain and compares whole names, case included.
#include "preprocessor/macro_table.hpp"

#include "common/name_hash.hpp"

namespace quorix::preprocessor {

static_assert(MACRO_BUCKETS == NAME_HASH_BUCKETS);

MacroEntry* MacroTable::find_macro(std::string_view name) const {
    for (MacroEntry* e = buckets_[name_hash(name)]; e != nullptr; e = e->next)
        if (e->name == name) return e;
    return nullptr;
}

MacroEntry* MacroTable::find_enabled_macro(std::string_view name) const {
    MacroEntry* e = find_macro(name);
    return e != nullptr && (e->flags & MACRO_ENABLED) ? e : nullptr;
}

MacroEntry& MacroTable::intern_macro(std::string_view name) {
    if (MacroEntry* e = find_macro(name)) return *e;
    MacroEntry& e = entries_.emplace_back();
    e.name = name;
    int h = name_hash(name);
    e.next = buckets_[h];
    buckets_[h] = &e;
    return e;
}

void MacroTable::define_builtin(std::string_view name, Builtin handler) {
    MacroEntry& e = intern_macro(name);
    e.handler = handler;
    e.body.clear();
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
    e.body = body;
    e.handler = Builtin::None;
    e.flags = MACRO_ENABLED;
    e.param_count = param_count;
    e.variadic = variadic;
}

void MacroTable::free_macro_table() {
    buckets_.fill(nullptr);
    entries_.clear();
}

}  // namespace quorix::preprocessor
