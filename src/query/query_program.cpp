/*
 * Reads the command line into Arguments and then takes one of four ways: help, version, the line
 * protocol or a single question. A single question is checked in full before the database is
 * opened, then asked once and printed as grep-style lines or JSON. The line protocol gets a
 * factory instead of a reader, because it may have to open the database more than once. Usage
 * errors and failures from below both end in run_query_program, which turns them into a message on
 * errors and status 2.
 */
#include "query/query_program.hpp"

#include <nlohmann/json.hpp>

#include <optional>

#include "common/messages.hpp"
#include "index/schema.hpp"
#include "query/index_reader.hpp"
#include "query/line_protocol.hpp"

namespace quorix::query {

namespace {

struct KindName {
    const char* name;
    QueryKind kind;
    const char* help;
};

// One table serves both kind_named and the help text, so a new row is accepted and documented at
// once. Kinds without a row, such as Text or Assignments, cannot be named in a question and are
// reached through the line protocol.
const KindName KINDS[] = {
    {"definition", QueryKind::Definition, "the functions defined with that name"},
    {"callers", QueryKind::Callers, "the calls of the function, each with the function that makes it"},
    {"callees", QueryKind::Callees, "the calls the function makes, each with the function called"},
    {"references", QueryKind::References, "every line the identifier stands on"},
    {"includers", QueryKind::Includers, "the #include lines that bring in the file"},
    {"includes", QueryKind::Includes, "the #include lines of the file, each with the file included"},
    {"file", QueryKind::File, "the indexed files of that name (base name, or a path's end)"},
    {"macro", QueryKind::Macro, "the #define lines of the macro"},
};

struct Arguments {
    std::string db = index::DEFAULT_DATABASE_NAME;
    bool json = false;
    bool line_mode = false;  // -d and -l: the line-oriented protocol
    bool help = false;
    bool version = false;
    std::string prefix;  // -P: the folder the stored relative paths are below
    std::vector<std::string> words;
};

// Not derived from std::exception, so it needs a handler of its own in run_query_program.
struct UsageError {
    std::string text;
};

// A value of a short option: joined (-fFILE) or the next argument.
std::string short_value(const std::vector<std::string>& args, size_t& i, size_t at) {
    // For "-fX.DB" at is 2 and the value is "X.DB". For "-f" followed by "X.DB" nothing is left in
    // the word, so the next argument is taken and i moves past it; i is the caller's loop index,
    // which keeps parse from reading the value again as a word.
    if (at < args[i].size()) return args[i].substr(at);
    if (i + 1 >= args.size()) throw UsageError{"option " + args[i] + " needs a value"};
    return args[++i];
}

// Short flags of the line-oriented form: -d, -l, -f FILE, -P PATH.
void short_options(const std::vector<std::string>& args, size_t& i, Arguments& a) {
    const std::string& arg = args[i];
    // Flags may share a word, as in "-dlf X.DB". An option with a value uses up the rest of its
    // word, so f and P return instead of going on to the next letter.
    for (size_t at = 1; at < arg.size(); ++at) {
        switch (arg[at]) {
            case 'd': break;
            case 'l': a.line_mode = true; break;
            case 'f': a.db = short_value(args, i, at + 1); return;
            case 'P': a.prefix = short_value(args, i, at + 1); return;
            default: throw UsageError{"unknown option -" + std::string(1, arg[at])};
        }
    }
}

Arguments parse(const std::vector<std::string>& args) {
    Arguments a;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // The first word ends the options: whatever follows is a word too, even with a leading
        // '-', so a NAME may begin with one. That also means "macro MAX --json" has three words
        // and is refused by ask. An empty argument counts as a word and is caught there when it is
        // the NAME.
        if (!a.words.empty() || arg == "-" || arg.empty() || arg[0] != '-') {
            a.words.push_back(arg);
        } else if (arg == "--help") {
            a.help = true;
        } else if (arg == "--version") {
            a.version = true;
        } else if (arg == "--json") {
            a.json = true;
        } else if (arg.starts_with("--db=")) {
            a.db = arg.substr(5);
        } else if (arg == "--db") {
            if (i + 1 >= args.size()) throw UsageError{"option --db needs a value"};
            a.db = args[++i];
        } else if (arg.starts_with("--")) {
            throw UsageError{"unknown option " + arg};
        } else {
            short_options(args, i, a);
        }
    }
    // Catches "--db=" as well as an empty argument given after --db or -f.
    if (a.db.empty()) throw UsageError{"the database name is empty"};
    return a;
}

std::optional<QueryKind> kind_named(const std::string& name) {
    for (const KindName& k : KINDS)
        if (name == k.name) return k.kind;
    return std::nullopt;
}

void write_answers(const std::vector<Answer>& answers, bool json, std::ostream& out) {
    if (!json) {
        for (const Answer& a : answers)
            out << a.path << ':' << a.line << ": " << a.function << ": " << a.text << '\n';
        return;
    }
    // Starting from an explicit array makes a question without answers print [] and not null. The
    // ordered type keeps the keys as inserted: path, line, function, text.
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const Answer& a : answers)
        list.push_back({{"path", a.path}, {"line", a.line}, {"function", a.function}, {"text", a.text}});
    // Source lines may hold bytes that are not UTF-8, on which dump throws by default; with
    // replace they come out as the replacement character and the other answers still print.
    out << list.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
}

int ask(const Arguments& a, std::ostream& out) {
    if (a.words.size() != 2) throw UsageError{"a question is KIND NAME (see --help)"};
    const std::optional<QueryKind> kind = kind_named(a.words[0]);
    if (!kind) throw UsageError{"unknown KIND '" + a.words[0] + "' (see --help)"};
    if (a.words[1].empty()) throw UsageError{"the NAME is empty"};
    IndexReader reader(a.db);
    reader.show_below(a.prefix);
    const std::vector<Answer> answers = reader.ask(*kind, a.words[1]);
    write_answers(answers, a.json, out);
    // No answers is status 1, as with grep, so a script can tell it from an error, which is 2.
    return answers.empty() ? 1 : 0;
}

}  // namespace

std::string query_usage_text() {
    std::string text =
        "Usage: quorix-query [--db=FILE] [--json] [-P PATH] KIND NAME\n"
        "       quorix-query -dl -f FILE [-P PATH]\n"
        "Answers questions about C sources from the project index that quorix --db=FILE\n"
        "writes.  Each answer is one line, path:line: function: source line.  NAME may\n"
        "hold * (any characters) and ? (one character).\n"
        "\n"
        "KIND:\n";
    for (const KindName& k : KINDS) {
        std::string column = std::string("  ") + k.name;
        // The longest names, such as "definition", take 12 columns with their indent, which leaves
        // two blanks before the help. A name of 12 letters would touch its help text, and a longer
        // one would be cut by resize.
        column.resize(14, ' ');
        text += column + k.help + "\n";
    }
    text +=
        "\n"
        "Options:\n"
        "  --db=FILE     the database to read (default: QUORIX.DB in the current folder,\n"
        "                the name to give quorix --db)\n"
        "  --json        write the answers as one JSON array of objects (path, line,\n"
        "                function, text)\n"
        "  -dl -f FILE   serve the line-oriented protocol of editors (Vim's cscopeprg)\n"
        "                on standard input and output\n"
        "  -P PATH       read and show each relative path of the database below the\n"
        "                folder PATH (the folder quorix ran in, as named from here)\n"
        "  --help        show this summary and end\n"
        "  --version     show the version and end\n"
        "\n"
        "Exit status: 0 when there are answers, 1 when there are none, 2 on an error.\n";
    return text;
}

int run_query_program(const std::vector<std::string>& args, std::istream& in, std::ostream& out,
                      std::ostream& errors) {
    try {
        const Arguments a = parse(args);
        if (a.help) {
            out << query_usage_text();
            return 0;
        }
        if (a.version) {
            out << "quorix-query (QUORIX " QUORIX_VERSION ") " QUORIX_AUTHOR_NOTICE "\n";
            return 0;
        }
        if (a.line_mode) {
            // The factory runs at the start and again for each reload, so the prefix has to be set
            // on every new reader here. Capturing a by reference is sound because
            // serve_line_protocol returns before a goes out of scope.
            return serve_line_protocol(
                [&a] {
                    auto reader = std::make_unique<IndexReader>(a.db);
                    reader->show_below(a.prefix);
                    return reader;
                },
                in, out, errors);
        }
        return ask(a, out);
    } catch (const UsageError& e) {
        errors << "quorix-query: " << e.text << "\n";
        return 2;
    } catch (const std::exception& e) {
        errors << "quorix-query: " << e.what() << "\n";
        return 2;
    }
}

}  // namespace quorix::query
