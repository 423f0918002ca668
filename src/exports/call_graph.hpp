// The calls of the run with the function that makes each one, read from the
// FunctionTable as the call tree reads it: in place order, the calls of a
// definition are the call records that follow it up to the next definition.
// A function is an entry of the table, so every output that reads this
// graph tells functions apart exactly as the table does.
#pragma once

#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/function_table.hpp"
#include "common/run_context.hpp"

namespace quorix::exports {

struct Call {
    const analysis::FunctionRecord* site;        // the call record: callee, file, line, depth
    const analysis::FunctionRecord* definition;  // the definition whose body holds it
};

class CallGraph {
public:
    explicit CallGraph(const analysis::FunctionTable& table);

    // The table the graph was read from, for the outputs that show more
    // of it (macro uses, the names other than functions).
    const analysis::FunctionTable& table() const { return table_; }

    // Every function of the table, by name (bytes unsigned); functions of
    // one name keep the order in which the table made them.
    const std::vector<const analysis::FunctionEntry*>& functions() const { return functions_; }
    // Its index in functions().
    int id(const analysis::FunctionEntry* e) const { return ids_.at(e); }

    // Every call in place order (by file, then line).
    const std::vector<Call>& calls() const { return calls_; }
    // The calls that reach e, and those made from e's definitions, as
    // indices into calls(), in place order.
    const std::vector<size_t>& calls_to(const analysis::FunctionEntry* e) const { return lookup(calls_to_, e); }
    const std::vector<size_t>& calls_from(const analysis::FunctionEntry* e) const { return lookup(calls_from_, e); }
    // The definition records of e in place order.
    const std::vector<const analysis::FunctionRecord*>& definitions(const analysis::FunctionEntry* e) const {
        return lookup(definitions_, e);
    }

    // The function of the first definition of name in place order (a
    // file-local one included), as the call tree finds a listed name; null
    // when nothing of that name is defined.
    const analysis::FunctionEntry* first_defined(std::string_view name) const {
        auto it = first_defined_.find(name);
        return it == first_defined_.end() ? nullptr : it->second;
    }

    // A function with a definition, or one that is called: the functions a
    // call graph shows.
    bool in_graph(const analysis::FunctionEntry* e) const {
        return !definitions(e).empty() || !calls_to(e).empty();
    }

    // The caller of a call: the entry of its definition, or null for a call
    // that no definition precedes.
    static const analysis::FunctionEntry* caller(const Call& c) {
        return c.definition == nullptr ? nullptr : c.definition->entry;
    }

private:
    template <class V>
    static const V& lookup(const std::unordered_map<const analysis::FunctionEntry*, V>& map,
                           const analysis::FunctionEntry* e) {
        static const V none;
        auto it = map.find(e);
        return it == map.end() ? none : it->second;
    }

    const analysis::FunctionTable& table_;
    std::vector<const analysis::FunctionEntry*> functions_;
    std::unordered_map<const analysis::FunctionEntry*, int> ids_;
    std::vector<Call> calls_;
    std::unordered_map<const analysis::FunctionEntry*, std::vector<size_t>> calls_to_;
    std::unordered_map<const analysis::FunctionEntry*, std::vector<size_t>> calls_from_;
    std::unordered_map<const analysis::FunctionEntry*, std::vector<const analysis::FunctionRecord*>> definitions_;
    std::unordered_map<std::string_view, const analysis::FunctionEntry*> first_defined_;
};

// True for a place that is the placeholder ("?", line 0).
inline bool is_placeholder(const std::string* file) { return file == &analysis::PLACEHOLDER_FILE; }

// True when the function has a prototype of its own: its prototype place
// is a prototype's (not a definition's standing in for a missing one, nor
// that of another definition of the name) and is not its definition place.
inline bool has_own_prototype(const analysis::FunctionEntry& e) {
    return e.prototype_declared && !is_placeholder(e.prototype_file) &&
           !(*e.prototype_file == *e.definition_file && e.prototype_line == e.definition_line);
}

// The line a definition's name stands on.
inline int name_line(const analysis::FunctionRecord& definition) {
    return definition.name_line != 0 ? definition.name_line : definition.line;
}
inline int prototype_name_line(const analysis::FunctionEntry& e) {
    return e.prototype_name_line != 0 ? e.prototype_name_line : e.prototype_line;
}

// The word of a declared name's kind in the exports.
inline const char* declared_kind_name(analysis::DeclaredName::Kind kind) {
    switch (kind) {
        case analysis::DeclaredName::Kind::Macro: return "macro";
        case analysis::DeclaredName::Kind::Typedef: return "typedef";
        case analysis::DeclaredName::Kind::Struct: return "struct";
        case analysis::DeclaredName::Kind::Union: return "union";
        case analysis::DeclaredName::Kind::Enum: return "enum";
        case analysis::DeclaredName::Kind::Member: return "member";
        case analysis::DeclaredName::Kind::Variable: return "variable";
    }
    return "variable";
}

// The functions a call graph of the run shows and how far from a root
// each stands: without -f every function of the graph at distance 0 (every
// definition is a root, as in the call tree); with -f the listed functions
// that are defined, and every function reached from them through calls
// made by functions less than tree_depth calls away.
std::unordered_map<const analysis::FunctionEntry*, int> reachable_functions(const RunContext& ctx,
                                                                             const CallGraph& graph);

}  // namespace quorix::exports
