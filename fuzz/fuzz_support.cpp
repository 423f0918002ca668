/*
 * Gives the fuzz targets their working folder, one guarded run of the program and a cheap estimate
 * of an input's cost. The pipeline target normalises its input with as_read, weighs it with
 * count_of and expansion_work, and only then clears the folder, writes its files and calls
 * run_quorix. A file that cannot be written aborts the process, while a fatal error inside a run
 * becomes an exit status.
 */
#include "fuzz_support.hpp"

#include <cstdlib>
#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <fstream>
#include <sstream>

#include "common/fatal.hpp"
#include "driver/run_driver.hpp"
#include "platform/console.hpp"

namespace fs = std::filesystem;

namespace quorix::fuzz {

namespace {

class RenderingConsole : public platform::ConsoleSink {
public:
    void write(std::string_view bytes) override {
        raw.append(bytes);
        rendered += renderer_.render(bytes);
    }
    std::string raw;
    std::string rendered;

private:
    platform::TerminalRenderer renderer_;
};

struct Folder {
    std::string path;
    Folder() {
        // mkdtemp replaces the X's in place, so the pattern must be a writable string.
        std::string pattern = (fs::temp_directory_path() / "quorix-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern + "/";
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

const std::string& private_folder() {
    static Folder folder;
    return folder.path;
}

void clear_private_folder(const std::vector<std::string>& keep) {
    std::error_code ec;
    // keep holds bare file names, not paths; a folder that cannot be opened gives an empty loop.
    for (const auto& entry : fs::directory_iterator(private_folder(), ec)) {
        std::string name = entry.path().filename().string();
        bool kept = false;
        for (const std::string& k : keep) kept = kept || k == name;
        if (!kept) fs::remove_all(entry.path(), ec);
    }
}

void write_file(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

std::string test_configuration() {
    std::ifstream in(QUORIX_TEST_CONFIG, std::ios::binary);
    if (!in) std::abort();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int run_quorix(const std::vector<std::string>& args, std::string& console) {
    RenderingConsole sink;
    int status = 1;
    // Only FatalError counts as an end of the run; another exception passes to the caller with
    // console left unassigned.
    try {
        status = driver::run_quorix(sink, args);
    } catch (const FatalError& e) {
        // As the program's main writes it.
        sink.write(e.text());
        sink.write("\n\n\x1b[>5l");
        status = 1;
    }
    console = std::move(sink.raw);
    return status;
}

std::string as_read(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    for (char c : input) {
        unsigned char b = static_cast<unsigned char>(c);
        // Dropped before the test below, so a backslash, carriage return and line feed still join
        // the two lines.
        if (b == 0 || b == 0x7F || b == 0xFF || b == '\r') continue;
        out.push_back(c);
        // Tested against the kept text, so joins can cascade: two backslashes followed by two line
        // feeds vanish altogether.
        if (c == '\n' && out.size() >= 2 && out[out.size() - 2] == '\\') out.resize(out.size() - 2);
    }
    return out;
}

std::size_t count_of(std::string_view text, std::string_view word) {
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

namespace {

bool ident_char(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u == '_' || (u >= '0' && u <= '9') || ((u | 0x20) >= 'a' && (u | 0x20) <= 'z');
}

std::vector<std::string_view> identifiers_of(std::string_view line) {
    std::vector<std::string_view> ids;
    size_t i = 0;
    while (i < line.size()) {
        if (!ident_char(line[i]) || (line[i] >= '0' && line[i] <= '9')) {
            // Skip a number whole, so that its letters are no name.
            if (line[i] >= '0' && line[i] <= '9')
                while (i < line.size() && ident_char(line[i])) ++i;
            else
                ++i;
            continue;
        }
        size_t start = i;
        while (i < line.size() && ident_char(line[i])) ++i;
        ids.push_back(line.substr(start, i - start));
    }
    return ids;
}

struct MacroSizes {
    std::map<std::string_view, std::vector<std::string_view>> bodies;
    std::map<std::string_view, std::size_t> sizes;
    std::set<std::string_view> open;
    std::size_t limit;

    // A name counts 1 plus the sizes of the identifiers in its body. With A defined as B B and B
    // as C C, C counts 1, B is 1+1+1 = 3 and A is 1+3+3 = 7.
    std::size_t of(std::string_view name) {
        auto body = bodies.find(name);
        // A name still being summed counts 1, which ends the recursion when a macro reaches
        // itself.
        if (body == bodies.end() || open.count(name) != 0) return 1;
        auto known = sizes.find(name);
        // Without the stored sizes, a chain of doubling macros would take exponential time to
        // measure.
        if (known != sizes.end()) return known->second;
        open.insert(name);
        std::size_t total = 1;
        for (std::string_view id : body->second) total = std::min(limit, total + of(id));
        open.erase(name);
        sizes[name] = total;
        return total;
    }
};

}  // namespace

std::size_t expansion_work(std::string_view text, std::size_t limit) {
    MacroSizes macros{.limit = limit};
    // Directive lines wait until all definitions are collected, so a macro counts even above its
    // #define; of two definitions the later body stands.
    std::vector<std::string_view> directive_lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        size_t hash = line.find_first_not_of(" \t\f\v\r");
        if (hash == std::string_view::npos || line[hash] != '#') continue;
        std::vector<std::string_view> ids = identifiers_of(line.substr(hash + 1));
        if (!ids.empty() && ids[0] == "define") {
            // A function-like macro's parameters follow its name in ids and so count as part of
            // the body.
            if (ids.size() >= 2) macros.bodies[ids[1]].assign(ids.begin() + 2, ids.end());
        } else {
            directive_lines.push_back(line.substr(hash + 1));
        }
    }
    // The directive's own word counts too: with A defined as B B, the line #if A gives 1 + 3 = 4.
    std::size_t total = 0;
    for (std::string_view line : directive_lines)
        for (std::string_view id : identifiers_of(line)) total = std::min(limit, total + macros.of(id));
    return total;
}

}  // namespace quorix::fuzz
