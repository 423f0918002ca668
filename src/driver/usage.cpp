// The classic letters are listed from a fixed text; the long options from
// their table, so that each new row appears in the summary by itself.
#include "driver/usage.hpp"

#include <algorithm>

#include "common/messages.hpp"
#include "driver/long_options.hpp"

namespace quorix::driver {

namespace {

// Broken into lines by hand, since wrapped() is used for the option table alone. It ends with the
// heading of the long options and a line end, so the first table row follows directly.
constexpr const char* USAGE_HEAD =
    "Usage: quorix [-cCdEhImnsuxX] [-t(nest)] [-io(path)] [-Oname] [-f(listfile)]\n"
    "              [--long-option[=VALUE]]... [FILES]\n"
    "Analyses C source files: preprocesses each one and writes reports of its\n"
    "functions, calls, identifiers and structure.  Without an output option every\n"
    "output is written; when exports (--json, --dot, --include-dot, --tags,\n"
    "--callers, --metrics, --html) are asked for without one, only the exports\n"
    "are written.\n"
    "\n"
    "Outputs (NAME is the source file's name without extension; the run-wide\n"
    "reports are named QUORIX unless -O gives another name):\n"
    "  -t[N]    QUORIX.TRE: the call tree of every defined function, N levels deep\n"
    "           at most (1 to 99, 99 when absent)\n"
    "  -d       QUORIX.DEF: every function definition with the place of its\n"
    "           prototype\n"
    "  -u       QUORIX.USE: every called function with the lines that call it\n"
    "  -x       QUORIX.XRF: every identifier of all files with its files and lines\n"
    "  -X       NAME.XRF: per source, the identifiers used in each function\n"
    "  -n       NAME.NST: per source, the listing with its brace nesting\n"
    "  -m       NAME.MCR: per source, the listing with its #if nesting\n"
    "  -I       NAME.ICT: per source, the tree of included files\n"
    "\n"
    "Modes:\n"
    "  -E       the preprocessor writes its check report NAME.ERR\n"
    "  -c       the comment line before a function is shown in the call tree\n"
    "  -C       comments do not nest\n"
    "  -h       names in .DEF, .USE and .XRF are right-aligned\n"
    "  -s       a.b and p->q are read as one name\n"
    "  -ipath   the folder of the source files (and of the -f list)\n"
    "  -opath   the folder where the reports are written\n"
    "  -Oname   the name (and path) of the run-wide reports instead of QUORIX\n"
    "  -flist   the call tree starts only from the functions named in the file\n"
    "           list, one per line; the list is read where -f stands, from the -i\n"
    "           folder given before it\n"
    "\n"
    "Long options (--name=VALUE, or --name VALUE):\n";

// Opens with a line end of its own: the last table row has already ended its line, so this one
// makes the blank line between the table and the closing text.
constexpr const char* USAGE_TAIL =
    "\n"
    "Several letters may share one argument (-dun).  Options come before the file\n"
    "names: once a file argument has matched a file, every later argument is a\n"
    "file name.  FILES are names or patterns (* and ?) inside the -i folder.\n"
    "QUORIX.CFG gives the work folder, the keywords, the [include] folders and,\n"
    "for --modern, the host compiler's macros and answers.  It is looked for\n"
    "beside the program, then in the installation's configuration folder\n"
    "(PREFIX/etc/quorix for a program in PREFIX/bin; /etc/quorix for /usr).\n";

// A line may fill this many columns but not pass it; the line end is not counted.
constexpr size_t LINE_WIDTH = 79;

// text broken at blanks into lines of at most LINE_WIDTH columns, the
// first after first_column, the others indented to indent.
std::string wrapped(std::string_view text, size_t first_column, size_t indent) {
    std::string out;
    size_t column = first_column;
    size_t pos = 0;
    // An empty text skips the loop and gives just the line end, so an option without help still
    // ends its row.
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view word = text.substr(pos, end - pos);
        // The first test asks whether the line already holds a word. Without it, a word wider than
        // the space left after indent would be preceded by an empty line; as it is, such a word
        // simply runs over. At column 70 a word of 8 still fits (70 + 1 + 8 = 79), while one of 9
        // moves to the next line.
        if (column > indent && column + 1 + word.size() > LINE_WIDTH) {
            out += "\n" + std::string(indent, ' ');
            column = indent;
        } else if (column > indent) {
            // Two blanks in a row in the text make an empty word, which still adds its blank here,
            // so inside a line the double blank is kept.
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        // Steps over the blank; after the last word pos passes the size, which ends the loop.
        pos = end + 1;
    }
    return out + "\n";
}

// Both passes of usage_text() use this, one to measure and one to write, so the measured width
// always matches the text written.
std::string option_column(const LongOption& option) {
    std::string column = "--" + std::string(option.name);
    if (option.takes_value()) column += "=" + std::string(option.value_name);
    return column;
}

}  // namespace

std::string usage_text() {
    size_t width = 0;
    // The widest option has to be known before the first row is written, hence a pass of its own
    // over the table.
    for (const LongOption& option : long_options()) width = std::max(width, option_column(option).size());
    std::string text = USAGE_HEAD;
    for (const LongOption& option : long_options()) {
        std::string column = "  " + option_column(option);
        // The 4 is two blanks before the option and two after the widest one: with a widest option
        // of 20, the help starts after 24 columns.
        column.resize(width + 4, ' ');
        // Passing the same number twice tells wrapped() that the line holds no help word yet, so
        // the first word gets no extra blank.
        text += column + wrapped(option.help, column.size(), column.size());
    }
    return text + USAGE_TAIL;
}

std::string version_text() {
    // The pieces are joined as adjacent literals, so both macros must expand to string literals.
    return "QUORIX " QUORIX_VERSION " (multi-function C source code analyzar) " QUORIX_AUTHOR_NOTICE "\n";
}

void write_info(platform::ConsoleSink& console, InfoRequest request) {
    // A request that is neither of the two writes nothing.
    if (request == InfoRequest::Help) console.write(usage_text());
    if (request == InfoRequest::Version) console.write(version_text());
}

}  // namespace quorix::driver
