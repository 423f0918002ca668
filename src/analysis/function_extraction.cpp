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
// another file.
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
              const std::unordered_set<std::string>* local_names)
        : FunctionWalker(scanner),
          table_(table),
          file_name_(file_name),
          keep_comment_(ctx.options.mode(MODE_COMMENTS)),
          local_names_(local_names) {}

private:
    Place here() { return Place{&file_name_, scanner().line_counter}; }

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
        table_.record_function(here(), Place{}, Place{}, KIND_PROTOTYPE, candidate_name(), scanner().pending_comment,
                               keep_comment_, scope);
    }

    void on_definition() override {
        const Place place = here();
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
    }

    void on_body_char(int c, InputFile& in) override {
        if (is_digit(c)) {
            Scanner::skip_number(in);
            return;
        }
        if (!is_identifier_start(c)) return;
        Scanner& s = scanner();
        in.unget(c);
        s.read_identifier(in);
        if (s.is_keyword()) return;
        const std::string* scope = scope_of(s.identifier_buffer);
        const bool known = table_.find_function_record(s.identifier_buffer, KIND_DEFINITION, scope) != nullptr;
        if (known || Scanner::next_is_open_paren(in))
            table_.record_function(Place{}, Place{}, here(), brace_depth(), s.identifier_buffer, s.pending_comment,
                                   keep_comment_, scope);
    }

    FunctionTable& table_;
    const std::string& file_name_;
    const bool keep_comment_;
    const std::unordered_set<std::string>* local_names_;  // --modern: the names local to this file
    std::unordered_set<std::string> static_prototypes_;  // names prototyped static in this file
};

}  // namespace

void extract_functions(const RunContext& ctx, Scanner& scanner, FunctionTable& table, const std::string& file_name,
                       const std::string& work_path) {
    auto in = open_work_file(ctx, work_path);
    StaticNames local(scanner);
    if (ctx.extended.modern) {
        // The first walk leaves the scanner as the second starts it, but
        // for the pending comment, which carries over from the file before.
        const std::string pending = scanner.pending_comment;
        local.walk(*in);
        scanner.pending_comment = pending;
        in->seek(0);
    }
    Extractor extractor(ctx, scanner, table, file_name, ctx.extended.modern ? &local.names : nullptr);
    extractor.walk(*in);
}

}  // namespace quorix::analysis
