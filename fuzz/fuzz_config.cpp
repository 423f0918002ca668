// Fuzz target: reading QUORIX.CFG and the -f function list.  Byte 0, bit 0,
// says whether a list is given; the rest is the configuration text or, with
// a list, its first half the configuration and its second half the list.
// A run over a small fixed source with every output then uses what was
// read (keywords, include directories, listed functions).
//
// The work file stays in the private folder: a [work] section naming it
// follows the fuzzed text, and the last [work] line read is the one that
// counts.  A Ctrl-Z byte would end the file before that section, so
// configuration texts holding one are left out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.hpp"

namespace {

constexpr const char* SOURCE =
    "#include <stdio.h>\n"
    "#include \"util.h\"\n"
    "/* main: calls the helpers */\n"
    "int main(void) { helper(LIMIT); return other(1); }\n"
    "int helper(int n) { return n > 0 ? helper(n - 1) : 0; }\n"
    "static int other(int x) { if (x) return x; while (x) x--; return 0; }\n";
constexpr const char* HEADER = "#define LIMIT 3\nint helper(int n);\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorix::fuzz;
    if (size < 1) return 0;
    const bool with_list = (data[0] & 1) != 0;
    std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    std::string_view config = with_list ? rest.substr(0, rest.size() / 2) : rest;
    std::string_view list = with_list ? rest.substr(rest.size() / 2) : std::string_view();
    if (config.find('\x1a') != std::string_view::npos) return -1;

    const std::string& dir = private_folder();
    clear_private_folder({});
    write_file(dir + "QUORIX.CFG", std::string(config) + "\n[work]\n" + dir + "\n");
    write_file(dir + "A.C", SOURCE);
    write_file(dir + "util.h", HEADER);

    std::vector<std::string> args = {dir + "quorix", "-E", "-i" + dir, "-o" + dir};
    if (with_list) {
        write_file(dir + "L.LST", list);
        args.push_back("-fL.LST");
    }
    args.push_back("-tnudxXIm");
    args.push_back("A.C");

    std::string console;
    run_quorix(args, console);
    return 0;
}
