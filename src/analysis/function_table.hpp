// The run-wide store of what the function analysis finds: one entry per
// distinct function name (in 512 hash chains), one record per occurrence
// (prototype, definition or call) in the order found, and two counters.
// It only grows during a run; the call tree, definition and call-site
// reports read it after the last file.
//
// A place is a file and a line.  Files are references to the run's one copy
// of each processed file's name; an empty place is the placeholder "?" with
// line 0.
//
// An entry is a function of the whole run, one per name; with --modern a
// function declared static in a file has an entry of its own, local to
// that file (its scope, the file's copy of its name), beside any run-wide
// entry of the same name and the local entries of other files.  A lookup
// names the scope it looks in: a file, or none for the run-wide entries.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "analysis/outer_declarations.hpp"
#include "analysis/xref_name_index.hpp"
#include "common/name_hash.hpp"

namespace quorix::analysis {

inline constexpr int FUNCTION_BUCKETS = NAME_HASH_BUCKETS;

// Record kinds; a call's kind is the brace depth at the call, 1 or more.
inline constexpr int KIND_PROTOTYPE = -1;
inline constexpr int KIND_DEFINITION = 0;

// The file of every empty place.
inline const std::string PLACEHOLDER_FILE = "?";

struct Place {
    const std::string* file = &PLACEHOLDER_FILE;
    int line = 0;
    int name_line = 0;  // of a prototype or definition: the line its name stands on (0: line)
};

struct FunctionRecord;

struct FunctionEntry {
    FunctionEntry* next = nullptr;  // next entry of the same hash chain
    int prototype_line = 0;         // 0: no prototype place yet
    int prototype_name_line = 0;    // the line the prototype's name stands on
    // The prototype place is a prototype's, not the definition place that
    // stands in for a missing one.
    bool prototype_declared = false;
    int definition_line = 0;        // 0: no definition place yet
    const std::string* prototype_file = &PLACEHOLDER_FILE;
    const std::string* definition_file = &PLACEHOLDER_FILE;
    std::string comment;  // the function's comment (-c), else empty
    std::string name;     // as the scanner's identifier buffer held it
    // The name as the source first spelled it, where name holds it cut
    // (classic runs cut long names); empty otherwise.
    std::string spelling;
    bool file_local = false;  // the definition at the definition place was declared static
    // The file this entry is local to (--modern), null for a function of the
    // whole run.
    const std::string* scope = nullptr;
    int serial = 0;  // the entry's place in the order the entries were made, from 0

    // The whole name, for the outputs that show names uncut.
    const std::string& full_name() const { return spelling.empty() ? name : spelling; }
    // Keeps the source's spelling of the name when it is longer than name.
    void note_spelling(const std::string& source_spelling) {
        if (spelling.empty() && source_spelling.size() > name.size()) spelling = source_spelling;
    }

private:
    friend class FunctionTable;
    // Index over the records of this name, so that no search of the record
    // list is needed: the first prototype or definition record in run
    // order, and the prototype records that have not become definitions,
    // in run order (the extraction never lets more than one wait).
    FunctionRecord* first_declaration_ = nullptr;
    std::vector<FunctionRecord*> waiting_prototypes_;
};

struct FunctionRecord {
    FunctionEntry* entry = nullptr;
    int line = 0;  // 0 for a prototype record
    int name_line = 0;  // of a definition: the line its name stands on
    int kind = KIND_DEFINITION;
    const std::string* file = &PLACEHOLDER_FILE;  // "?" for a prototype record
    bool file_local = false;  // a definition declared static (or after a static prototype in its file)
    int end_line = 0;  // of a definition: the line its body ends on (0 until then)
};

// A use of a function-like macro in a definition's body (--modern): a
// macro use, not a call.
struct MacroUse {
    std::string name;
    const std::string* file;
    int line;
    const FunctionRecord* definition;  // the definition whose body holds it
};

// A name other than a function that a source declares at its outer level
// (--modern): a macro of the source, a typedef, a tag, a variable.
struct SourceName {
    DeclaredName declared;
    const std::string* file;
};

class FunctionTable {
public:
    FunctionTable() = default;
    FunctionTable(const FunctionTable&) = delete;
    FunctionTable& operator=(const FunctionTable&) = delete;

    // The entry of that name, or null; scope null looks among the run-wide
    // entries, a file among the entries local to it.
    FunctionEntry* find_function_entry(std::string_view name, const std::string* scope = nullptr) const;

    // The entry of that name, made with empty places when missing.
    FunctionEntry& intern_function_entry(std::string_view name, const std::string* scope = nullptr);

    // The first record in run order whose entry has that name and whose kind
    // is at most kind_limit, for the two questions the extraction asks:
    // KIND_PROTOTYPE finds the name's prototype record that has not become a
    // definition, KIND_DEFINITION any prototype or definition record.  Null
    // when there is none.
    FunctionRecord* find_function_record(std::string_view name, int kind_limit,
                                         const std::string* scope = nullptr) const;
    // The same for the entry of the name as find_function_entry gave it.
    static FunctionRecord* record_of(const FunctionEntry* entry, int kind_limit);

    // Appends one record at the occurrence place and creates or updates the
    // entry of the name.  A new entry, and an entry given a definition, take
    // a copy of pending_comment as their comment when keep_comment is set
    // (and an empty one otherwise) and clear pending_comment.
    FunctionRecord& record_function(Place prototype, Place definition, Place occurrence, int kind,
                                    std::string_view name, std::string& pending_comment, bool keep_comment,
                                    const std::string* scope = nullptr) {
        return record_function_at(find_function_entry(name, scope), prototype, definition, occurrence, kind, name,
                                  pending_comment, keep_comment, scope);
    }
    // The same with the entry of the name as find_function_entry gave it
    // (null: none yet), for a caller that looked it up already.
    FunctionRecord& record_function_at(FunctionEntry* entry, Place prototype, Place definition, Place occurrence,
                                       int kind, std::string_view name, std::string& pending_comment,
                                       bool keep_comment, const std::string* scope = nullptr);

    // Turns the name's waiting prototype record into its definition record
    // at place: the record and the entry's definition place move there and
    // the entry takes its comment as record_function does; the prototype
    // place stays.  No record is added.
    void define_from_prototype(FunctionRecord& prototype_record, Place place, std::string& pending_comment,
                               bool keep_comment);

    // One more definition found, whether or not a record was made for it.
    void count_definition() { ++definition_count_; }

    void record_macro_use(MacroUse use) { macro_uses_.push_back(std::move(use)); }
    // The macro uses in the order found.
    const std::deque<MacroUse>& macro_uses() const { return macro_uses_; }

    void record_source_name(SourceName name) { source_names_.push_back(std::move(name)); }
    // The names other than functions, in the order found.
    const std::deque<SourceName>& source_names() const { return source_names_; }

    // The records in run order.
    const std::deque<FunctionRecord>& records() const { return records_; }

    // Releases everything: the table is as made.
    void clear();
    int record_count() const { return record_count_; }
    int definition_count() const { return definition_count_; }

private:
    static void take_comment(FunctionEntry& e, std::string& pending_comment, bool keep_comment);

    // Entries sit in 512 chains chosen by name_hash, new ones at the front.
    // Lookups go through a whole-name index instead of walking a chain:
    // name_hash spreads similar names poorly (the 5,000 names function_0 to
    // function_4999 fill 156 chains, up to 148 in one), and a chain walk
    // would make the extraction slower than linear in the number of
    // functions.  Both give the same entry.
    std::array<FunctionEntry*, FUNCTION_BUCKETS> buckets_{};
    // The serials of the run-wide entries, by name: one probe of a flat
    // table and one comparison of names for most lookups, where a node map
    // would chase a node and a key apart for each.
    XrefNameIndex by_name_;
    // The local entries, by file and name.
    struct LocalKey {
        const std::string* scope;
        std::string_view name;
        bool operator==(const LocalKey&) const = default;
    };
    struct LocalKeyHash {
        size_t operator()(const LocalKey& k) const {
            return std::hash<std::string_view>{}(k.name) ^ (std::hash<const void*>{}(k.scope) * 31);
        }
    };
    std::unordered_map<LocalKey, FunctionEntry*, LocalKeyHash> local_by_name_;
    std::deque<FunctionEntry> entries_;  // a deque keeps every entry in place
    std::deque<FunctionRecord> records_;
    std::deque<MacroUse> macro_uses_;
    std::deque<SourceName> source_names_;
    int record_count_ = 0;
    int definition_count_ = 0;
};

}  // namespace quorix::analysis
