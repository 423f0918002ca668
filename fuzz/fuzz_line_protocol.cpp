// Fuzz target: the line protocol's input.  A database of a small fixed
// project is written once, by a run of the driver with --db; every input is
// then a whole session of commands, read as an editor's would be sent, and
// the answers go nowhere.  Any input may only be answered (with lines or
// without), never crash or hang.
//
// Pattern commands (6) with an interval ({n,m}) are left out: the host's
// regular-expression library takes time and memory in proportion to the
// product of nested counts, which is its own business, not the protocol's.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "fuzz_support.hpp"
#include "query/line_protocol.hpp"

namespace {

constexpr const char* SOURCE =
    "#include \"util.h\"\n"
    "int counter;\n"
    "int main(void) { counter = LIMIT; helper(counter); return other(1); }\n"
    "int helper(int n) { counter++; return n > 0 ? helper(n - 1) : 0; }\n"
    "static int other(int x) {\n#if LIMIT > 2\n x += 1;\n#endif\n return x; }\n";
constexpr const char* HEADER = "#ifndef UTIL_H\n#define UTIL_H\n#define LIMIT 3\nint helper(int n);\n#endif\n";

const std::string& database() {
    static const std::string path = [] {
        const std::string& dir = quorix::fuzz::private_folder();
        quorix::fuzz::write_file(dir + "QUORIX.CFG", quorix::fuzz::test_configuration() + "\n[work]\n" + dir + "\n");
        quorix::fuzz::write_file(dir + "A.C", SOURCE);
        quorix::fuzz::write_file(dir + "util.h", HEADER);
        std::string console;
        const std::string db = dir + "FUZZ.DB";
        if (quorix::fuzz::run_quorix({dir + "quorix", "-i" + dir, "-o" + dir, "--db=" + db, "A.C"}, console) != 0)
            std::abort();
        return db;
    }();
    return path;
}

bool has_interval_pattern(std::string_view input) {
    size_t start = 0;
    while (start < input.size()) {
        size_t end = input.find('\n', start);
        if (end == std::string_view::npos) end = input.size();
        std::string_view line = input.substr(start, end - start);
        if (!line.empty() && line[0] == '6' && line.find('{') != std::string_view::npos) return true;
        start = end + 1;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    if (has_interval_pattern(input)) return -1;
    const std::string& db = database();
    std::istringstream in(input);
    std::ostringstream out, errors;
    quorix::query::serve_line_protocol([&db] { return std::make_unique<quorix::query::IndexReader>(db); }, in, out,
                                       errors);
    return 0;
}
