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
#include "analysis/function_extraction.hpp"

#include <unordered_set>

#include "analysis/function_walker.hpp"
#include "analysis/work_file.hpp"

namespace quorix::analysis {

namespace {

using platform::InputFile;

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

class Extractor final : public FunctionWalker {
public:
    Extractor(const RunContext& ctx, Scanner& scanner, FunctionTable& table, const std::string& file_name,
              const std::unordered_set<std::string>* local_names, const MacroFacts* facts,
              const std::unordered_set<std::string>* type_names)
        : FunctionWalker(scanner),
          table_(table),
          file_name_(file_name),
          keep_comment_(ctx.options.mode(MODE_COMMENTS)),
          local_names_(local_names),
          facts_(facts),
          type_names_(type_names) {
        set_macro_facts(facts);
    }

private:
    Place here() { return Place{&file_name_, scanner().line_counter}; }
    // The place of a prototype or definition: its deciding character's
    // line, and the line of its name.
    Place declaration_place() { return Place{&file_name_, scanner().line_counter, resume_line()}; }

    // Where a name of this file is looked up: the file itself for a name
    // local to it, the whole run otherwise.
    const std::string* scope_of(const std::string& name) const {
        return local_names_ != nullptr && local_names_->contains(name) ? &file_name_ : nullptr;
    }

    void on_prototype() override {
        if (declared_static()) static_prototypes_.insert(candidate_name());
        const std::string* scope = scope_of(candidate_name());
        // Only the first prototype counts while it waits for its definition.
        if (table_.find_function_record(candidate_name(), KIND_PROTOTYPE, scope) != nullptr) return;
        FunctionRecord& r = table_.record_function(declaration_place(), Place{}, Place{}, KIND_PROTOTYPE,
                                                   candidate_name(), scanner().pending_comment, keep_comment_, scope);
        r.entry->note_spelling(candidate_spelling());
    }

    void on_definition() override {
        const Place place = declaration_place();
        const std::string* scope = scope_of(candidate_name());
        FunctionRecord* definition = table_.find_function_record(candidate_name(), KIND_PROTOTYPE, scope);
        if (definition != nullptr)
            table_.define_from_prototype(*definition, place, scanner().pending_comment, keep_comment_);
        else
            definition = &table_.record_function(place, place, place, KIND_DEFINITION, candidate_name(),
                                                 scanner().pending_comment, keep_comment_, scope);
        table_.count_definition();
        // A function declared static in this file is local to it.
        definition->file_local = declared_static() || static_prototypes_.contains(candidate_name());
        definition->entry->file_local = definition->file_local;
        definition->entry->note_spelling(candidate_spelling());
        current_definition_ = definition;
        defined_here_.push_back(definition);
        last_ = last_but_one_ = ' ';
    }

    // The last two characters of the body that are no blanks, for the
    // member test.
    void note_significant(int c) {
        if (c == ' ' || c == '\t' || c == '\n') return;
        last_but_one_ = last_;
        last_ = c;
    }
    void on_body_text(std::string_view text) override {
        for (char c : text) note_significant(static_cast<unsigned char>(c));
    }
    bool after_member_operator() const { return last_ == '.' || (last_ == '>' && last_but_one_ == '-'); }

    // --modern: a name in a body that is no call.  A function-like macro
    // is recorded as a macro use when '(' follows it.
    bool modern_non_call(Scanner& s, InputFile& in) {
        if (after_member_operator()) return true;
        if (type_names_ != nullptr && type_names_->contains(s.identifier_buffer)) return true;
        if (facts_ != nullptr && facts_->is_function_like(s.identifier_buffer, s.line_counter)) {
            if (Scanner::next_is_open_paren(in))
                table_.record_macro_use({s.spelling(), &file_name_, s.line_counter, current_definition_});
            return true;
        }
        return false;
    }

    void on_body_char(int c, InputFile& in) override {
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
        const bool member_or_macro = modern_rules_ && modern_non_call(s, in);
        last_ = 'a';
        if (s.is_keyword() || member_or_macro) return;
        const std::string* scope = scope_of(s.identifier_buffer);
        const bool known = table_.find_function_record(s.identifier_buffer, KIND_DEFINITION, scope) != nullptr;
        if (known || Scanner::next_is_open_paren(in)) {
            FunctionRecord& r = table_.record_function(Place{}, Place{}, here(), brace_depth(), s.identifier_buffer,
                                                       s.pending_comment, keep_comment_, scope);
            r.entry->note_spelling(s.spelling());
        }
    }

    FunctionTable& table_;
    const std::string& file_name_;
    const bool keep_comment_;
    const std::unordered_set<std::string>* local_names_;  // --modern: the names local to this file
    const MacroFacts* facts_;                              // --modern
    const std::unordered_set<std::string>* type_names_;   // --modern: the names the file's typedefs declare
    const bool modern_rules_ = local_names_ != nullptr;
    const FunctionRecord* current_definition_ = nullptr;

public:
    // The definition records this walk made or turned from prototypes.
    std::vector<FunctionRecord*> defined_here_;
    int last_ = ' ';
    int last_but_one_ = ' ';
    std::unordered_set<std::string> static_prototypes_;  // names prototyped static in this file
};

}  // namespace

namespace {

// A function of the whole run defined in this source without a prototype
// of its own takes the first one the source's headers declare.
void take_header_prototypes(Scanner& scanner, const std::vector<FunctionRecord*>& definitions,
                            const SourceHeaders& headers) {
    for (FunctionRecord* d : definitions) {
        FunctionEntry& e = *d->entry;
        if (e.scope != nullptr) continue;
        const bool own = e.prototype_declared &&
                         !(*e.prototype_file == *e.definition_file && e.prototype_line == e.definition_line);
        if (own) continue;
        const HeaderPrototype* p = headers.prototypes->find(scanner, headers.paths, e.name);
        if (p == nullptr) continue;
        e.prototype_file = p->file;
        e.prototype_line = p->line;
        e.prototype_name_line = p->name_line;
        e.prototype_declared = true;
    }
}

}  // namespace

void extract_functions(const RunContext& ctx, Scanner& scanner, FunctionTable& table, const std::string& file_name,
                       const std::string& work_path, const MacroFacts& facts, const SourceHeaders& headers) {
    auto in = open_work_file(work_path);
    const bool modern = ctx.extended.modern;
    StaticNames local(scanner);
    std::unordered_set<std::string> type_names;
    if (modern) {
        // The first walk leaves the scanner as the second starts it, but
        // for the pending comment, which carries over from the file before.
        local.set_macro_facts(&facts);
        const std::string pending = scanner.pending_comment;
        local.walk(*in);
        scanner.pending_comment = pending;
        in->seek(0);
        for (const DeclaredName& d : local.take_declared_names())
            if (d.kind == DeclaredName::Kind::Typedef) type_names.insert(d.name);
    }
    Extractor extractor(ctx, scanner, table, file_name, modern ? &local.names : nullptr, modern ? &facts : nullptr,
                        modern ? &type_names : nullptr);
    extractor.walk(*in);
    if (!modern) return;
    if (headers.prototypes != nullptr) take_header_prototypes(scanner, extractor.defined_here_, headers);
    for (const MacroFacts::MainDefinition& m : facts.main_definitions())
        table.record_source_name({{m.name, DeclaredName::Kind::Macro, m.line, false}, &file_name});
    for (DeclaredName& d : extractor.take_declared_names()) table.record_source_name({std::move(d), &file_name});
}

}  // namespace quorix::analysis
