// The table of long options and the reading of one long-option argument.
#include "driver/long_options.hpp"

#include "common/fatal.hpp"
#include "common/limits.hpp"
#include "common/messages.hpp"

namespace quorix::driver {

namespace {

// The first request wins: with "--help --version" the second call finds the field set and changes
// nothing.
void request_info(ExtendedOptions& s, InfoRequest request) {
    if (s.info_request == InfoRequest::None) s.info_request = request;
}

// --jobs: a count from 1 to MAX_JOBS, in decimal.
void set_jobs(ExtendedOptions& s, const LongOptionUse& u) {
    // An empty value is rejected before the loop. Leading zeros are accepted, so "008" gives 8.
    const std::string& digits = u.non_empty_value();
    unsigned value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') u.reject();
        value = value * 10 + static_cast<unsigned>(c - '0');
        // Checking after each digit keeps value at or below MAX_JOBS before the next
        // multiplication, so a long row of digits cannot overflow. With a limit of 256, "300"
        // passes through 3 and 30 and is rejected at 300.
        if (value > MAX_JOBS) u.reject();
    }
    // Catches "0" and "000", which pass the digit and limit checks.
    if (value == 0) u.reject();
    s.jobs = value;
}

// Keeps the name as text once language_named has recognised it. run_language reads the same option
// but passes over an unknown name, so a wrong one is reported here.
void set_language(ExtendedOptions& s, const LongOptionUse& u) {
    if (!language_named(u.value)) u.reject();
    s.language = u.value;
}

// Matching is exact, so "Plain" is rejected. plain_progress in console_settings.cpp spells out the
// same three names; a mode added here has to be added there too.
void set_progress(ExtendedOptions& s, const LongOptionUse& u) {
    if (u.value == "screen") s.progress = Progress::Screen;
    else if (u.value == "plain") s.progress = Progress::Plain;
    else if (u.value == "none") s.progress = Progress::None;
    else u.reject();
}

// Takes the outcome of parse_define or parse_undefine, where no setting means the text was not
// valid. Reading *setting afterwards is sound only because reject() throws and never returns.
void add_macro(ExtendedOptions& s, const LongOptionUse& u, const std::optional<MacroSetting>& setting) {
    if (!setting) u.reject();
    s.macros.push_back(*setting);
}

// Each entry gives the name without its dashes, the placeholder for its value (empty for a plain
// switch), the function that stores the setting, and the help text. Paths go through
// non_empty_value(), since an empty string can stand for "not given", as config_path does in
// read_configuration. --define and --undefine append to one list, which keeps their command-line
// order. The switches only ever set a flag to true, so repeating one or changing their order makes
// no difference.
const LongOption LONG_OPTIONS[] = {
    {"help", "", [](ExtendedOptions& s, const LongOptionUse&) { request_info(s, InfoRequest::Help); },
     "show this summary of the options and end"},
    {"version", "", [](ExtendedOptions& s, const LongOptionUse&) { request_info(s, InfoRequest::Version); },
     "show the version and end"},
    {"config", "FILE", [](ExtendedOptions& s, const LongOptionUse& u) { s.config_path = u.non_empty_value(); },
     "read FILE in place of QUORIX.CFG, which is looked for beside the program, then in the "
     "installation's configuration folder (PREFIX/etc/quorix)"},
    {"include-dir", "DIR",
     [](ExtendedOptions& s, const LongOptionUse& u) { s.include_dirs.push_back(u.non_empty_value()); },
     "search DIR for #include files, after the including file's folder and before the [include] folders "
     "(repeatable)"},
    {"define", "NAME[=VALUE]",
     [](ExtendedOptions& s, const LongOptionUse& u) { add_macro(s, u, parse_define(u.value)); },
     "define NAME as VALUE (1 when absent) at the start of every source; NAME(PARAMS)=VALUE defines a "
     "function-like macro (repeatable)"},
    {"undefine", "NAME",
     [](ExtendedOptions& s, const LongOptionUse& u) { add_macro(s, u, parse_undefine(u.value)); },
     "undefine NAME at the start of every source (repeatable; with --define, in command-line order)"},
    {"files-from", "FILE", [](ExtendedOptions& s, const LongOptionUse& u) { s.files_from = u.non_empty_value(); },
     "process the source files listed in FILE, one path per line ('-': standard input; blank lines and lines "
     "starting with ';' are skipped)"},
    {"recursive", "", [](ExtendedOptions& s, const LongOptionUse&) { s.recursive = true; },
     "match each file pattern in the -i folder and in every folder below it"},
    {"compile-commands", "FILE",
     [](ExtendedOptions& s, const LongOptionUse& u) {
         // The entry for --modern is not run from here, so both flags it sets are repeated; a
         // further effect added there has to be added here as well.
         s.compile_commands = u.non_empty_value();
         s.modern = true;
         s.keep_going = true;
     },
     "process every source of the compilation database FILE (compile_commands.json), each with its own include "
     "folders and macros; implies --modern"},
    {"modern", "",
     [](ExtendedOptions& s, const LongOptionUse&) {
         // No entry sets keep_going back to false, so a run in modern mode always has it on.
         s.modern = true;
         s.keep_going = true;
     },
     "preprocess today's C as the host compiler does (its predefined macros and feature answers from QUORIX.CFG, "
     "variadic macros, #warning, 64-bit #if arithmetic, deep nesting) and keep static functions of different "
     "files apart; implies --keep-going"},
    {"keep-going", "", [](ExtendedOptions& s, const LongOptionUse&) { s.keep_going = true; },
     "let a source that cannot be preprocessed or listed end that source only: its message goes to the console "
     "(and with -E to its .ERR), the run-wide reports leave it out, and the run ends with status 1 and a line "
     "naming how many sources failed"},
    {"jobs", "N", set_jobs,
     "prepare N sources at a time (1 to 256), on as many processors (default: every processor the run may "
     "use); the reports and the console are the same for every N"},
    {"utf8", "", [](ExtendedOptions& s, const LongOptionUse&) { s.utf8 = true; },
     "write every report and console text in UTF-8 instead of Shift-JIS"},
    {"json", "FILE", [](ExtendedOptions& s, const LongOptionUse& u) { s.json_path = u.non_empty_value(); },
     "write the results of the run (sources, functions, calls, identifiers, include trees, #if groups) to FILE "
     "as one JSON document"},
    {"dot", "FILE", [](ExtendedOptions& s, const LongOptionUse& u) { s.dot_path = u.non_empty_value(); },
     "write the call graph to FILE in Graphviz DOT (from the -f functions and to the -t depth when given)"},
    {"include-dot", "FILE",
     [](ExtendedOptions& s, const LongOptionUse& u) { s.include_dot_path = u.non_empty_value(); },
     "write the include graph of the run to FILE in Graphviz DOT (to the -t depth)"},
    {"callers", "", [](ExtendedOptions& s, const LongOptionUse&) { s.callers = true; },
     "write the callers report QUORIX.CLR: the callers of every function and the reverse tree to the -t depth"},
    {"tags", "FILE", [](ExtendedOptions& s, const LongOptionUse& u) { s.tags_path = u.non_empty_value(); },
     "write a tags file for vi and Vim to FILE in the extended format (every definition at the line of its name; "
     "with --modern also macros, typedefs, struct/union/enum tags, members and variables)"},
    {"tags-prototypes", "", [](ExtendedOptions& s, const LongOptionUse&) { s.tags_prototypes = true; },
     "put the prototypes in the --tags file too (kind p, after the definitions of their name)"},
    {"dot-all", "", [](ExtendedOptions& s, const LongOptionUse&) { s.dot_all = true; },
     "show in the --dot call graph also the names called but never defined in the run (and, with --modern, the "
     "function-like macros used)"},
    {"include-dot-system", "", [](ExtendedOptions& s, const LongOptionUse&) { s.include_dot_system = true; },
     "show in the --include-dot graph every header of a system folder as a node of its own (by default one node "
     "per system folder)"},
    {"html", "DIR", [](ExtendedOptions& s, const LongOptionUse& u) { s.html_path = u.non_empty_value(); },
     "write a static site to DIR (made if missing): each source with its #if groups, calls and identifiers "
     "linked, a page per function with its call graph, a page per header, and a search"},
    {"metrics", "FILE", [](ExtendedOptions& s, const LongOptionUse& u) { s.metrics_path = u.non_empty_value(); },
     "write the figures of every function definition (lines, statements, nesting, parameters, complexity, "
     "fan-in, fan-out, #if depth) to FILE as CSV"},
    {"lang", "LANG", set_language,
     "write the console texts and the reports in LANG: ja (Japanese, the default) or en (English); "
     "--lang wins over the environment variable QUORIX_LANG"},
    {"progress", "MODE", set_progress,
     "show the progress as MODE: screen (texts that overwrite each other in place, the default), plain "
     "(one line per source and step, for pipes and logs) or none (errors only)"},
};

}  // namespace

// Throws with the message in two forms, one from MessageTable and one from the English texts. Both
// spell the option as "--name=value" even when the value came as a separate argument, so "--jobs
// 0" is reported as "--jobs=0". Callers rely on this never returning.
void LongOptionUse::reject() const {
    throw FatalError(named_option_error(name, value), std::string(ENGLISH_TEXTS[MSG_OPTION_ERROR]) +
                                                          ENGLISH_TEXTS[TXT_CULPRIT_SEPARATOR] + "--" +
                                                          std::string(name) + "=" + value);
}

// The reference points into this object, so a caller has to copy the text if it is to outlast the
// use; the table's functions do so by assigning it to a settings field.
const std::string& LongOptionUse::non_empty_value() const {
    if (value.empty()) reject();
    return value;
}

// The span refers to a static array, so it stays valid for the whole run and keeps the order in
// which the table is written.
std::span<const LongOption> long_options() { return LONG_OPTIONS; }

// Names match exactly and in full: neither "--HELP" nor "--inc" finds an entry. The pointer leads
// into the static table and needs no release; an unknown name gives nullptr.
const LongOption* find_long_option(std::string_view name) {
    for (const LongOption& option : LONG_OPTIONS)
        if (option.name == name) return &option;
    return nullptr;
}

// Handles the option at args[index] and returns how many arguments it took, 1 or 2, by which the
// caller has to advance. The argument must have at least the two characters of "--", or substr
// throws. Every error leaves by way of a fatal message before a count is returned.
size_t apply_long_option(ExtendedOptions& settings, const std::vector<std::string>& args, size_t index) {
    std::string_view argument = std::string_view(args[index]).substr(2);
    size_t equals = argument.find('=');
    // Cutting at the first "=" leaves later ones in the value: "--define=A=B=C" has the name
    // "define" and the value "A=B=C". Without any "=", equals is npos and the whole argument is
    // the name. The name is a view into args, which must not change while use is alive.
    LongOptionUse use{argument.substr(0, equals), {}};
    const LongOption* option = find_long_option(use.name);
    const std::string spelled = "--" + std::string(use.name);
    // The lines below dereference option, so they depend on fatal_error not returning.
    if (option == nullptr)
        fatal_error(MSG_OPTION_ERROR, fill_text(Language::English, TXT_UNKNOWN_OPTION, spelled));

    size_t used = 1;
    if (equals != std::string_view::npos) {
        // The "=" alone is enough for the error: "--utf8=" fails although its value is empty.
        if (!option->takes_value())
            fatal_error(MSG_OPTION_ERROR, fill_text(Language::English, TXT_OPTION_NO_VALUE, spelled));
        use.value = argument.substr(equals + 1);
    } else if (option->takes_value()) {
        // The next argument is taken whatever it looks like, so "--config --utf8" reads a file
        // named "--utf8" and does not switch the output to UTF-8. Only the end of args counts as a
        // missing value.
        if (index + 1 >= args.size())
            fatal_error(MSG_OPTION_ERROR, fill_text(Language::English, TXT_OPTION_NEEDS_VALUE, spelled));
        use.value = args[index + 1];
        used = 2;
    }
    // Runs last, once the form of the argument is known to be right; what the value itself may be
    // is checked inside the entry's function, which can still throw.
    option->apply(settings, use);
    return used;
}

// Builds the text from MessageTable, in contrast to the second text in reject(), which always
// comes from ENGLISH_TEXTS.
std::string named_option_error(std::string_view name, std::string_view value) {
    return std::string(MessageTable[MSG_OPTION_ERROR]) + MessageTable[TXT_CULPRIT_SEPARATOR] + "--" +
           std::string(name) + "=" + std::string(value);
}

}  // namespace quorix::driver
