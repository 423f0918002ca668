// The extraction rides on the function walk: a prototype or a definition is
// recorded where its deciding character stands, and every name inside a
// definition's body is looked at as a possible call.
//
// A name in a body is a call when it is already known as a function of the
// run (it has a prototype or definition record, in this file or an earlier
// one), wherever it stands, with or without parentheses; an unknown name is
// a call only when '(' follows it.  A call's kind is the brace depth at the
// call.  A number is passed over whole, so its suffix or hexadecimal
// letters are never taken for a name.
//
// With --modern a function declared static in the file (its definition,
// or a prototype of it) is local to the file: a first walk over the work
// file finds these names, and in the second every prototype, definition
// and call of such a name in this file goes to the file's own entry, so
// that it is a different function from a function of the same name in
// another file.  Inside a body, a name after '.' or "->" is a member and
// a name declared by a typedef of the file is a type: neither is a call;
// a function-like macro in force where it stands is a macro use.
//
// The walk (find_functions) notes what it meets; whether a name is known
// is asked only when the events are taken into the table (add_functions),
// in the file's turn, after every earlier file.  The walk reads the same
// characters either way: it looks for '(' after every name of a body, which
// passes over blanks only, and blanks count for nothing in the walk.
//
// A metrics counter, when the run asks for the figures, is handed what the
// walk reads on its way; the replay then gives each record the calls the
// table takes from its body.  Without one nothing more is done.
#include "analysis/function_extraction.hpp"

#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "analysis/function_walker.hpp"
#include "analysis/work_file.hpp"
#include "metrics/coupling.hpp"

namespace quorix::analysis {

namespace {

using platform::InputFile;
using Kind = FileFunctions::Kind;

// The names declared static at the outer level of a work file.
class StaticNames final : public FunctionWalker {
public:
    explicit StaticNames(Scanner& scanner) : FunctionWalker(scanner) {}
    std::unordered_set<std::string> names;

private:
    void on_prototype() override {
        if (declared_static()) names.insert(candidate_name());
    }
    void on_definition() override {
        if (declared_static()) names.insert(candidate_name());
    }
};

// The walk of find_functions: one event per prototype, definition, name of
// a body, macro use and (with -c) comment line.  With --modern the names
// local to the file, the names its typedefs declare and the macro facts
// are given; otherwise all three are null.
class EventRecorder final : public FunctionWalker {
public:
    EventRecorder(const RunContext& ctx, Scanner& scanner, const std::unordered_set<std::string>* local_names,
                  const std::unordered_set<std::string>* type_names, const MacroFacts* facts,
                  metrics::BodyCounter* counter)
        : FunctionWalker(scanner),
          keep_comments_(ctx.options.mode(MODE_COMMENTS)),
          local_names_(local_names),
          type_names_(type_names),
          facts_(facts),
          counter_(counter) {
        set_macro_facts(facts);
    }

    FileFunctions found;

private:
    std::uint32_t name_index(const std::string& name) {
        auto [it, added] = index_.try_emplace(name, static_cast<std::uint32_t>(found.names.size()));
        if (added) found.names.push_back(name);
        return it->second;
    }

    FileFunctions::Event& add(Kind kind, const std::string& name) {
        FileFunctions::Event& e = found.events.emplace_back();
        e.kind = kind;
        e.line = scanner().line_counter;
        e.text = name_index(name);
        e.local = local_names_ != nullptr && local_names_->contains(name);
        return e;
    }

    void on_comment_line(WalkStage /*stage*/) override {
        if (!keep_comments_) return;
        FileFunctions::Event& e = found.events.emplace_back();
        e.kind = Kind::Comment;
        e.line = scanner().line_counter;
        e.text = static_cast<std::uint32_t>(found.comments.size());
        found.comments.push_back(scanner().pending_comment);
    }

    // A prototype or definition, at its deciding character's line, with the
    // line of its name.
    FileFunctions::Event& add_declaration(Kind kind) {
        FileFunctions::Event& e = add(kind, candidate_name());
        e.declared_static = declared_static();
        e.name_line = resume_line();
        e.spelling = name_index(candidate_spelling());
        return e;
    }
    void on_prototype() override { add_declaration(Kind::Prototype); }
    void on_definition() override {
        const FileFunctions::Event& e = add_declaration(Kind::Definition);
        open_definition_ = found.events.size() - 1;
        if (counter_ != nullptr) counter_->begin_definition(candidate_name(), declaration_line(), e.line, e.local);
        last_ = last_but_one_ = ' ';
    }

    void on_candidate() override {
        if (counter_ != nullptr) counter_->begin_candidate();
    }
    void on_group_char(int c, InputFile& /*in*/) override {
        if (counter_ != nullptr) counter_->group_char(c);
    }
    void on_body_end() override {
        if (open_definition_ != NO_DEFINITION) found.events[open_definition_].end_line = scanner().line_counter;
        open_definition_ = NO_DEFINITION;
        if (counter_ != nullptr) counter_->end_body(scanner().line_counter);
    }

    // The last two characters of the body that are no blanks, for the
    // member test.
    void note_significant(int c) {
        if (c == ' ' || c == '\t' || c == '\n') return;
        last_but_one_ = last_;
        last_ = c;
    }
    void on_body_text(std::string_view text) override {
        if (counter_ != nullptr) counter_->body_text(text);
        for (char c : text) note_significant(static_cast<unsigned char>(c));
    }
    bool after_member_operator() const { return last_ == '.' || (last_ == '>' && last_but_one_ == '-'); }

    // --modern: a name in a body that is no call.  A function-like macro
    // is recorded as a macro use when '(' follows it.
    bool modern_non_call(Scanner& s, InputFile& in) {
        if (after_member_operator()) return true;
        if (type_names_->contains(s.identifier_buffer)) return true;
        if (facts_->is_function_like(s.identifier_buffer, s.line_counter)) {
            if (Scanner::next_is_open_paren(in)) {
                FileFunctions::Event& e = found.events.emplace_back();
                e.kind = Kind::MacroUse;
                e.line = s.line_counter;
                e.text = e.spelling = name_index(s.spelling());
            }
            return true;
        }
        return false;
    }

    void on_body_char(int c, InputFile& in) override {
        if (counter_ != nullptr && !is_identifier_start(c)) counter_->body_char(c, brace_depth());
        if (is_digit(c)) {
            Scanner::skip_number(in);
            last_ = '0';
            return;
        }
        if (!is_identifier_start(c)) {
            note_significant(c);
            return;
        }
        Scanner& s = scanner();
        in.unget(c);
        s.read_identifier(in);
        if (counter_ != nullptr) counter_->body_word(s.identifier_buffer);
        const bool member_or_macro = facts_ != nullptr && modern_non_call(s, in);
        last_ = 'a';
        if (s.is_keyword() || member_or_macro) return;
        const bool open_paren = Scanner::next_is_open_paren(in);
        FileFunctions::Event& e = add(Kind::Name, s.identifier_buffer);
        e.open_paren = open_paren;
        e.depth = brace_depth();
        e.spelling = name_index(s.spelling());
    }

    const bool keep_comments_;
    const std::unordered_set<std::string>* local_names_;  // --modern: the names local to this file
    const std::unordered_set<std::string>* type_names_;   // --modern: the names the file's typedefs declare
    const MacroFacts* facts_;                              // --modern
    std::unordered_map<std::string, std::uint32_t> index_;
    metrics::BodyCounter* counter_;  // the function metrics, when asked for
    // The event of the definition whose body is being read, if any.
    static constexpr std::size_t NO_DEFINITION = static_cast<std::size_t>(-1);
    std::size_t open_definition_ = NO_DEFINITION;
    int last_ = ' ';
    int last_but_one_ = ' ';
};

// add_functions: the events of one file against the run's table.
class EventReplay {
public:
    EventReplay(const RunContext& ctx, FunctionTable& table, const FileFunctions& found,
                const std::string& file_name, std::string& pending_comment,
                std::span<metrics::FunctionMetrics> figures)
        : table_(table),
          found_(found),
          file_name_(file_name),
          keep_comment_(ctx.options.mode(MODE_COMMENTS)),
          keep_declared_names_(ctx.extended.wants_declared_names()),
          pending_comment_(pending_comment),
          figures_(figures),
          entries_(2 * found.names.size(), nullptr),
          looked_up_(2 * found.names.size(), false) {}

    void take(const FileFunctions::Event& e) {
        switch (e.kind) {
            case Kind::Comment: pending_comment_ = found_.comments[e.text]; break;
            case Kind::Prototype: prototype(e); break;
            case Kind::Definition: definition(e); break;
            case Kind::Name: name(e); break;
            case Kind::MacroUse:
                if (keep_declared_names_)
                    table_.record_macro_use({spelling_of(e), &file_name_, e.line, current_definition_});
                break;
        }
    }

    // The definition records this file made or turned from prototypes.
    const std::vector<FunctionRecord*>& defined_here() const { return defined_here_; }

private:
    Place at(const FileFunctions::Event& e) const { return Place{&file_name_, e.line}; }
    // The place of a prototype or definition: its deciding character's
    // line, and the line of its name.
    Place declared_at(const FileFunctions::Event& e) const { return Place{&file_name_, e.line, e.name_line}; }
    const std::string& name_of(const FileFunctions::Event& e) const { return found_.names[e.text]; }
    const std::string& spelling_of(const FileFunctions::Event& e) const { return found_.names[e.spelling]; }
    // Where a name of this file is looked up: the file itself for a name
    // local to it, the whole run otherwise.
    const std::string* scope_of(const FileFunctions::Event& e) const { return e.local ? &file_name_ : nullptr; }

    // The table's entry of the event's name in its scope, or null: looked
    // up once per name and scope, and kept as this file's records make
    // entries, which nothing else does while the file is taken.
    std::size_t entry_slot(const FileFunctions::Event& e) const { return 2 * static_cast<std::size_t>(e.text) + e.local; }
    FunctionEntry* entry_of(const FileFunctions::Event& e) {
        const std::size_t slot = entry_slot(e);
        if (!looked_up_[slot]) {
            looked_up_[slot] = true;
            entries_[slot] = table_.find_function_entry(name_of(e), scope_of(e));
        }
        return entries_[slot];
    }
    FunctionRecord& record(const FileFunctions::Event& e, Place prototype, Place definition, Place occurrence,
                           int kind) {
        FunctionRecord& r = table_.record_function_at(entry_of(e), prototype, definition, occurrence, kind,
                                                      name_of(e), pending_comment_, keep_comment_, scope_of(e));
        entries_[entry_slot(e)] = r.entry;
        return r;
    }

    void prototype(const FileFunctions::Event& e) {
        const std::string& name = name_of(e);
        if (e.declared_static) static_prototypes_.insert(name);
        // Only the first prototype counts while it waits for its definition.
        if (FunctionTable::record_of(entry_of(e), KIND_PROTOTYPE) != nullptr) return;
        FunctionRecord& r = record(e, declared_at(e), Place{}, Place{}, KIND_PROTOTYPE);
        r.entry->note_spelling(spelling_of(e));
    }

    // The figures of the definition whose body the next names stand in,
    // if it has a record.
    void begin_figures(bool file_local) {
        const std::size_t index = definitions_++;
        current_ = index < figures_.size() ? &figures_[index] : nullptr;
        if (current_ != nullptr) current_->file_local = file_local;
    }

    void definition(const FileFunctions::Event& e) {
        const std::string& name = name_of(e);
        const Place place = declared_at(e);
        FunctionRecord* definition = FunctionTable::record_of(entry_of(e), KIND_PROTOTYPE);
        if (definition != nullptr)
            table_.define_from_prototype(*definition, place, pending_comment_, keep_comment_);
        else
            definition = &record(e, place, place, place, KIND_DEFINITION);
        table_.count_definition();
        // A function declared static in this file is local to it.
        definition->file_local = e.declared_static || static_prototypes_.contains(name);
        definition->entry->file_local = definition->file_local;
        definition->end_line = e.end_line;
        definition->entry->note_spelling(spelling_of(e));
        current_definition_ = definition;
        defined_here_.push_back(definition);
        begin_figures(definition->file_local);
    }

    void name(const FileFunctions::Event& e) {
        const bool known = FunctionTable::record_of(entry_of(e), KIND_DEFINITION) != nullptr;
        if (!known && !e.open_paren) return;
        FunctionRecord& r = record(e, Place{}, Place{}, at(e), e.depth);
        r.entry->note_spelling(spelling_of(e));
        if (current_ != nullptr) current_->callees.push_back(metrics::CalleeName{name_of(e), e.local});
    }

    FunctionTable& table_;
    const FileFunctions& found_;
    const std::string& file_name_;
    const bool keep_comment_;
    const bool keep_declared_names_;  // the macro uses, for the exports
    std::string& pending_comment_;
    std::unordered_set<std::string> static_prototypes_;  // names prototyped static in this file
    const FunctionRecord* current_definition_ = nullptr;  // the definition whose body is being read
    std::vector<FunctionRecord*> defined_here_;
    // The function metrics, when asked for: the records of this file's
    // definitions, the definitions met so far and the record being read.
    std::span<metrics::FunctionMetrics> figures_;
    std::size_t definitions_ = 0;
    metrics::FunctionMetrics* current_ = nullptr;
    // By entry_slot: the entry of each name and scope, once looked up.
    std::vector<FunctionEntry*> entries_;
    std::vector<bool> looked_up_;
};

// A function of the whole run defined in this source without a prototype
// of its own takes the first one the source's headers declare.  Whether it
// has one of its own depends on the earlier files too, so this is decided
// in the file's turn.
void take_header_prototypes(Scanner& scanner, const std::vector<FunctionRecord*>& definitions,
                            const SourceHeaders& headers) {
    HeaderPrototypes::Lookup lookup = headers.entries != nullptr
                                          ? HeaderPrototypes::Lookup(*headers.prototypes, scanner, *headers.entries)
                                          : HeaderPrototypes::Lookup(*headers.prototypes, scanner, headers.paths);
    for (FunctionRecord* d : definitions) {
        FunctionEntry& e = *d->entry;
        if (e.scope != nullptr) continue;
        const bool own = e.prototype_declared &&
                         !(*e.prototype_file == *e.definition_file && e.prototype_line == e.definition_line);
        if (own) continue;
        const HeaderPrototype* p = lookup.find(e.name);
        if (p == nullptr) continue;
        e.prototype_file = p->file;
        e.prototype_line = p->line;
        e.prototype_name_line = p->name_line;
        e.prototype_declared = true;
    }
}

}  // namespace

FileFunctions find_functions(const RunContext& ctx, InputFile& in, const MacroFacts& facts,
                             metrics::BodyCounter* counter) {
    const bool modern = ctx.extended.modern;
    Scanner scanner(ctx);
    StaticNames local(scanner);
    std::unordered_set<std::string> type_names;
    if (modern) {
        local.set_macro_facts(&facts);
        local.walk(in);
        in.seek(0);
        for (const DeclaredName& d : local.take_declared_names())
            if (d.kind == DeclaredName::Kind::Typedef) type_names.insert(d.name);
    }
    EventRecorder recorder(ctx, scanner, modern ? &local.names : nullptr, modern ? &type_names : nullptr,
                           modern ? &facts : nullptr, counter);
    recorder.walk(in);
    FileFunctions found = std::move(recorder.found);
    if (!modern) return found;
    for (const MacroFacts::MainDefinition& m : facts.main_definitions())
        found.declared.push_back({m.name, DeclaredName::Kind::Macro, m.line, false});
    for (DeclaredName& d : recorder.take_declared_names()) found.declared.push_back(std::move(d));
    return found;
}

void add_functions(const RunContext& ctx, FunctionTable& table, const FileFunctions& found,
                   const std::string& file_name, std::string& pending_comment, const SourceHeaders& headers,
                   std::span<metrics::FunctionMetrics> figures) {
    EventReplay replay(ctx, table, found, file_name, pending_comment, figures);
    for (const FileFunctions::Event& e : found.events) replay.take(e);
    for (metrics::FunctionMetrics& m : figures) metrics::settle_callees(m);
    if (!ctx.extended.modern) return;
    if (headers.prototypes != nullptr) {
        // The header's walk keeps no comment of the run.
        Scanner scanner(ctx);
        take_header_prototypes(scanner, replay.defined_here(), headers);
    }
    if (!ctx.extended.wants_declared_names()) return;
    for (const DeclaredName& d : found.declared) table.record_source_name({d, &file_name});
}

void extract_functions(const RunContext& ctx, Scanner& scanner, FunctionTable& table, const std::string& file_name,
                       const std::string& work_path, const MacroFacts& facts, const SourceHeaders& headers,
                       metrics::BodyCounter* counter) {
    auto in = open_work_file(ctx, work_path);
    const std::size_t before = counter != nullptr ? counter->records().size() : 0;
    const FileFunctions found = find_functions(ctx, *in, facts, counter);
    std::span<metrics::FunctionMetrics> figures;
    if (counter != nullptr) figures = std::span(counter->records()).subspan(before);
    add_functions(ctx, table, found, file_name, scanner.pending_comment, headers, figures);
}

}  // namespace quorix::analysis
