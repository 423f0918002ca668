// Entries in their hash chains with a whole-name index for lookups, the
// four cases of record_function, and the per-entry index that answers
// find_function_record without walking the record list.
#include "analysis/function_table.hpp"

#include <vector>

namespace quorix::analysis {

// The chain heads, the serials and the local keys, which view entry names, all refer into
// entries_, so they are emptied before it. Entry and record pointers held by a caller do not
// survive this call.
void FunctionTable::clear() {
    buckets_.fill(nullptr);
    by_name_.clear();
    local_by_name_ = {};
    // The records and uses point to the entries: they go first.
    macro_uses_ = {};
    source_names_ = {};
    records_ = {};
    entries_ = {};
    record_count_ = 0;
    definition_count_ = 0;
}

FunctionEntry* FunctionTable::find_function_entry(std::string_view name, const std::string* scope) const {
    if (scope != nullptr) {
        // The scope is compared by address, not by text: two strings with the same file name are
        // two scopes, so callers must pass the same string object throughout.
        auto it = local_by_name_.find(LocalKey{scope, name});
        return it == local_by_name_.end() ? nullptr : it->second;
    }
    // A serial doubles as the index into entries_, so the index needs to hold only numbers, and
    // the whole names are compared here.
    const std::uint32_t serial =
        by_name_.find(xref_name_hash(name), [&](std::uint32_t i) { return entries_[i].name == name; });
    if (serial == XrefNameIndex::NONE) return nullptr;
    // The entries are the table's to change; only this lookup is const.
    return const_cast<FunctionEntry*>(&entries_[serial]);
}

FunctionEntry& FunctionTable::intern_function_entry(std::string_view name, const std::string* scope) {
    if (FunctionEntry* e = find_function_entry(name, scope)) return *e;
    FunctionEntry& e = entries_.emplace_back();
    e.name = std::string(name);
    e.scope = scope;
    // Taken after the append, so the first entry gets 0.
    e.serial = static_cast<int>(entries_.size()) - 1;
    // A reference to the chain's slot, so that assigning head below relinks the chain: B, A
    // becomes e, B, A. Local and run-wide entries share the chains, so one chain may hold a name
    // twice.
    FunctionEntry*& head = buckets_[name_hash(name)];
    e.next = head;
    head = &e;
    // The key views the entry's own copy of the name.
    if (scope != nullptr)
        local_by_name_.emplace(LocalKey{scope, e.name}, &e);
    else
        by_name_.add(xref_name_hash(name), static_cast<std::uint32_t>(e.serial));
    return e;
}

FunctionRecord* FunctionTable::find_function_record(std::string_view name, int kind_limit,
                                                    const std::string* scope) const {
    return record_of(find_function_entry(name, scope), kind_limit);
}

FunctionRecord* FunctionTable::record_of(const FunctionEntry* e, int kind_limit) {
    if (e == nullptr) return nullptr;
    // A limit of -1 sees waiting prototypes only; 0 or more gives the first declaration and never
    // a call.
    if (kind_limit < KIND_DEFINITION)
        return e->waiting_prototypes_.empty() ? nullptr : e->waiting_prototypes_.front();
    return e->first_declaration_;
}

void FunctionTable::take_comment(FunctionEntry& e, std::string& pending_comment, bool keep_comment) {
    if (keep_comment)
        e.comment = pending_comment;
    else
        e.comment.clear();
    // Cleared even when it is not kept, or it would pass to the next function.
    pending_comment.clear();
}

FunctionRecord& FunctionTable::record_function_at(FunctionEntry* e, Place prototype, Place definition,
                                                  Place occurrence, int kind, std::string_view name,
                                                  std::string& pending_comment, bool keep_comment,
                                                  const std::string* scope) {
    // Noted before e is replaced, since the branches below depend on it.
    const bool is_new = e == nullptr;
    if (is_new) e = &intern_function_entry(name, scope);

    FunctionRecord& r = records_.emplace_back();
    r.entry = e;
    r.line = occurrence.line;
    r.kind = kind;
    r.file = occurrence.file;
    r.name_line = occurrence.name_line;
    ++record_count_;
    // Calls have kind 1 or more and are left out. The pointer stays good because appending to a
    // deque moves no element.
    if (kind <= KIND_DEFINITION && e->first_declaration_ == nullptr) e->first_declaration_ = &r;
    if (kind == KIND_PROTOTYPE) e->waiting_prototypes_.push_back(&r);

    if (is_new) {
        e->prototype_file = prototype.file;
        e->prototype_line = prototype.line;
        e->prototype_name_line = prototype.name_line;
        e->prototype_declared = kind == KIND_PROTOTYPE;
        e->definition_file = definition.file;
        e->definition_line = definition.line;
        // A name first met as a prototype or call gets an empty comment, yet the pending one is
        // still used up; for a known entry these kinds leave it alone.
        take_comment(*e, pending_comment, keep_comment && kind == KIND_DEFINITION);
    } else if (kind == KIND_DEFINITION) {
        e->definition_file = definition.file;
        e->definition_line = definition.line;
        take_comment(*e, pending_comment, keep_comment);
        if (e->prototype_line == 0) {
            e->prototype_file = prototype.file;
            e->prototype_line = prototype.line;
            e->prototype_name_line = prototype.name_line;
        }
    } else if (kind == KIND_PROTOTYPE) {
        e->prototype_file = prototype.file;
        e->prototype_line = prototype.line;
        e->prototype_name_line = prototype.name_line;
        e->prototype_declared = true;
    }
    return r;
}

void FunctionTable::define_from_prototype(FunctionRecord& prototype_record, Place place, std::string& pending_comment,
                                          bool keep_comment) {
    FunctionEntry& e = *prototype_record.entry;
    prototype_record.file = place.file;
    prototype_record.line = place.line;
    prototype_record.name_line = place.name_line;
    prototype_record.kind = KIND_DEFINITION;
    // Without this a search limited to prototypes would still return the record.
    // first_declaration_ needs no change, as the record keeps its address and its position in run
    // order.
    std::erase(e.waiting_prototypes_, &prototype_record);
    e.definition_file = place.file;
    e.definition_line = place.line;
    take_comment(e, pending_comment, keep_comment);
}

}  // namespace quorix::analysis
