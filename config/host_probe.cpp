// The build's helper for the host compiler's sections of QUORIX.CFG.  The
// build runs the host C compiler itself (make_config.cmake); this program
// only turns text into text:
//
//   host_probe defines DUMP
//       DUMP is the output of `cc -dM -E -x c /dev/null`; writes the
//       [define] section: one "NAME VALUE" line per predefined macro (the
//       text after "#define "), in byte order of the lines.
//   host_probe candidates BINARY DUMP
//       writes a C file that asks __has_attribute, __has_c_attribute and
//       __has_builtin about every name the compiler's binary holds: every
//       run of identifier characters in it and every part of such a run
//       that follows a '_' (the linker keeps a name that ends another one,
//       such as "aligned" in "__builtin_assume_aligned", only inside the
//       longer one).  Names DUMP defines as macros, and the names the
//       preprocessor gives a meaning of its own, are left out: the
//       compiler would answer for their replacement.
//   host_probe scoped ANSWERS
//       writes a C file that asks __has_attribute and __has_c_attribute
//       about gnu::NAME for every NAME the first answers know as an
//       attribute.
//   host_probe sections ANSWERS...
//       writes the [has_attribute], [has_c_attribute] and [has_builtin]
//       sections: one "NAME VALUE" line for every name answered with a
//       value other than 0, in byte order of the names.  A name that is
//       not listed is one the compiler does not know.
//
// Each question is one line of the C file, `@A "NAME" __has_attribute(NAME)`
// (@C, @B for the other two); the compiler's preprocessor turns it into
// `@A "NAME" VALUE`.  A line it cannot answer (it reports an error and
// leaves the line incomplete) is passed over.
#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

bool is_word_start(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool is_word_char(unsigned char c) { return is_word_start(c) || (c >= '0' && c <= '9'); }

std::string read_all(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

constexpr std::string_view DEFINE_PREFIX = "#define ";

// The "NAME VALUE" texts of a macro dump.
std::vector<std::string> definitions(const std::string& dump) {
    std::vector<std::string> out;
    for (const std::string& line : lines_of(dump))
        if (line.starts_with(DEFINE_PREFIX) && line.size() > DEFINE_PREFIX.size())
            out.push_back(line.substr(DEFINE_PREFIX.size()));
    return out;
}

std::string macro_name(const std::string& definition) {
    size_t end = 0;
    while (end < definition.size() && is_word_char(static_cast<unsigned char>(definition[end]))) ++end;
    return definition.substr(0, end);
}

int write_defines(const std::string& dump_path) {
    std::vector<std::string> defs = definitions(read_all(dump_path));
    std::sort(defs.begin(), defs.end());
    std::cout << "[define]\n";
    for (const std::string& d : defs) std::cout << d << '\n';
    return 0;
}

// Names the preprocessor itself gives a meaning: asking about them would
// ask about something else.
const std::set<std::string> OWN_NAMES = {
    "defined",        "_Pragma",          "__VA_ARGS__",         "__VA_OPT__",          "__has_include",
    "__has_include_next", "__has_attribute", "__has_cpp_attribute", "__has_c_attribute", "__has_builtin",
    "__FILE__",       "__LINE__",         "__DATE__",            "__TIME__",            "__COUNTER__",
    "__INCLUDE_LEVEL__", "__BASE_FILE__", "__TIMESTAMP__",       "__FILE_NAME__"};

constexpr size_t LONGEST_NAME = 64;

std::set<std::string> binary_names(const std::string& bytes) {
    std::set<std::string> names;
    auto add = [&names](const std::string& run) {
        if (run.size() >= 2 && run.size() <= LONGEST_NAME && is_word_start(static_cast<unsigned char>(run[0])))
            names.insert(run);
    };
    size_t i = 0;
    while (i < bytes.size()) {
        if (!is_word_char(static_cast<unsigned char>(bytes[i]))) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < bytes.size() && is_word_char(static_cast<unsigned char>(bytes[end]))) ++end;
        const std::string run = bytes.substr(i, end - i);
        add(run);
        for (size_t k = 0; k + 1 < run.size(); ++k)
            if (run[k] == '_') add(run.substr(k + 1));
        i = end;
    }
    return names;
}

void write_question(char kind, const std::string& name) {
    const char* op = kind == 'A' ? "__has_attribute" : kind == 'C' ? "__has_c_attribute" : "__has_builtin";
    std::cout << '@' << kind << " \"" << name << "\" " << op << '(' << name << ")\n";
}

int write_candidates(const std::string& binary_path, const std::string& dump_path) {
    std::set<std::string> excluded = OWN_NAMES;
    for (const std::string& d : definitions(read_all(dump_path))) excluded.insert(macro_name(d));
    for (const std::string& name : binary_names(read_all(binary_path))) {
        if (excluded.contains(name)) continue;
        for (char kind : {'A', 'C', 'B'}) write_question(kind, name);
    }
    return 0;
}

// kind -> name -> value, for every complete answer line.
using Answers = std::map<char, std::map<std::string, std::string>>;

void read_answers(const std::string& path, Answers& answers) {
    for (const std::string& line : lines_of(read_all(path))) {
        if (line.size() < 4 || line[0] != '@' || line[2] != ' ' || line[3] != '"') continue;
        const size_t close = line.find('"', 4);
        if (close == std::string::npos || close + 2 > line.size() || line[close + 1] != ' ') continue;
        const std::string name = line.substr(4, close - 4);
        std::string value = line.substr(close + 2);
        while (!value.empty() && value.back() == ' ') value.pop_back();
        if (value.empty() || !std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        answers[line[1]][name] = value;
    }
}

bool known(const std::string& value) { return value.find_first_not_of('0') != std::string::npos; }

int write_scoped(const std::string& answers_path) {
    Answers answers;
    read_answers(answers_path, answers);
    for (const auto& [name, value] : answers['A']) {
        if (!known(value) || name.find(':') != std::string::npos) continue;
        write_question('A', "gnu::" + name);
        write_question('C', "gnu::" + name);
    }
    return 0;
}

int write_sections(const std::vector<std::string>& answer_paths) {
    Answers answers;
    for (const std::string& path : answer_paths) read_answers(path, answers);
    for (auto [kind, header] : {std::pair{'A', "[has_attribute]"}, std::pair{'C', "[has_c_attribute]"},
                                std::pair{'B', "[has_builtin]"}}) {
        std::cout << header << '\n';
        for (const auto& [name, value] : answers[kind])
            if (known(value)) std::cout << name << ' ' << value << '\n';
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 2 && args[0] == "defines") return write_defines(args[1]);
    if (args.size() == 3 && args[0] == "candidates") return write_candidates(args[1], args[2]);
    if (args.size() == 2 && args[0] == "scoped") return write_scoped(args[1]);
    if (args.size() >= 2 && args[0] == "sections")
        return write_sections(std::vector<std::string>(args.begin() + 1, args.end()));
    std::cerr << "usage: host_probe defines DUMP | candidates BINARY DUMP | scoped ANSWERS | sections ANSWERS...\n";
    return 2;
}
