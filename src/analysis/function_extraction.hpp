// Collecting one source file's prototypes, definitions and calls into the
// run-wide FunctionTable, from the file's work file, in two steps:
//
// find_functions walks the work file alone and keeps what the walk meets,
// in file order, as FileFunctions: every prototype and definition with its
// line, the line of its name and whether it was declared static, every
// name of a body with its line, brace depth and whether '(' follows it,
// and (with -c) every comment line read.  With --modern the walk also
// reads what the source alone decides: the macro facts of its
// preprocessing, members after '.' and "->", the names its typedefs
// declare (no calls), the uses of function-like macros, and the names
// other than functions it declares.  It reads nothing of the run, so it
// may run on any thread and ahead of the file's turn.
//
// add_functions then takes these events into the table in the file's turn,
// deciding there what needs the run: whether a body's name is a known
// function (and so a call without '('), whether a prototype waits for its
// definition, which comment an entry takes, and (--modern) whether a
// function defined here without a prototype of its own takes the one a
// header of the source declares.  Together the two make the same records,
// entries and comments as one walk that looked every name up as it went.
//
// The function metrics ride on the same two steps: a counter given to
// find_functions counts each definition as the walk reads it, and
// add_functions completes what needs the run (whether the definition is
// local to its file, which names of its body are calls).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "analysis/function_table.hpp"
#include "analysis/header_prototypes.hpp"
#include "analysis/outer_declarations.hpp"
#include "analysis/scanner.hpp"
#include "common/macro_facts.hpp"
#include "common/run_context.hpp"
#include "metrics/body_counter.hpp"
#include "metrics/function_metrics.hpp"
#include "platform/input_file.hpp"

namespace quorix::analysis {

// What the function walk of one work file met, in file order.  Names are
// held once each; events refer to them by index.
struct FileFunctions {
    enum class Kind : std::uint8_t {
        Comment,     // a comment line was read: comments[text] (kept with -c only)
        Prototype,   // the deciding character of a prototype of names[text]
        Definition,  // the deciding character of a definition of names[text]
        Name,        // names[text] stands in a body, no keyword
        MacroUse,    // --modern: a function-like macro names[spelling] is used in a body
    };
    struct Event {
        Kind kind = Kind::Name;
        bool declared_static = false;  // Prototype, Definition: the declaration began with static
        bool local = false;            // --modern: the name is declared static in this file
        bool open_paren = false;       // Name: '(' follows it, after blanks
        int line = 0;                  // the walk's line at the event
        int name_line = 0;             // Prototype, Definition: the line the name stands on
        int end_line = 0;              // Definition: the line its body ends on (0 when it does not)
        int depth = 0;                 // Name: the brace depth, the kind of a call
        std::uint32_t text = 0;        // index into names, or into comments for a Comment
        // Prototype, Definition, Name, MacroUse: index into names of the
        // name as the source spells it (text again where it is not cut).
        std::uint32_t spelling = 0;
    };

    std::vector<std::string> names;     // each name (and spelling) once, in the order first met
    std::vector<std::string> comments;  // with -c: the comment lines, in the order read
    std::vector<Event> events;
    // --modern: the names other than functions the source declares: the
    // macros of the main source, then the typedefs, tags and variables,
    // then the members, in the order found.
    std::vector<DeclaredName> declared;
};

// The headers a source included (found paths, in include order) and the
// run's knowledge of their prototypes (--modern).
struct SourceHeaders {
    std::vector<std::string> paths;
    HeaderPrototypes* prototypes = nullptr;
    // The run's entries of those headers, when made ahead: paths is then
    // not read.
    const HeaderPrototypes::HeaderList* entries = nullptr;
};

// Walks the work file in (from its start) as the extraction does.  With
// --modern a first walk finds the names declared static in the file and
// the names its typedefs declare, and facts tells what the source's
// macros are where they are used.  When counter is given, it is fed each
// definition as the walk reads it.
FileFunctions find_functions(const RunContext& ctx, platform::InputFile& in, const MacroFacts& facts = {},
                             metrics::BodyCounter* counter = nullptr);

// Takes found into the table as the file file_name.  file_name is the
// run's copy of the source file's name; every record and entry place of
// this file refers to it, so it must live as long as the table.
// pending_comment is the comment that carries over from the previous file
// and on to the next.  With --modern and headers.prototypes set, a
// function of the whole run defined here without a prototype of its own
// takes the first one the source's headers declare.  figures, when given,
// are the records the counter made from the same walk (one per definition
// whose body was read, in order); each gets whether it is local to its
// file and its callees.
void add_functions(const RunContext& ctx, FunctionTable& table, const FileFunctions& found,
                   const std::string& file_name, std::string& pending_comment, const SourceHeaders& headers = {},
                   std::span<metrics::FunctionMetrics> figures = {});

// Both steps over the work file at work_path, the scanner's pending comment
// carried over; with a counter, the records it appends are completed.
void extract_functions(const RunContext& ctx, Scanner& scanner, FunctionTable& table, const std::string& file_name,
                       const std::string& work_path, const MacroFacts& facts = {},
                       const SourceHeaders& headers = {}, metrics::BodyCounter* counter = nullptr);

}  // namespace quorix::analysis
