// Fuzz target: the whole per-file pipeline on one source, with every output
// and the check report on, in the private folder.
//
// Input: byte 0 chooses the modes (bit 0 -c, 1 -C, 2 -h, 3 -s, 4 a -f list
// of three names, 5 -O with another run-wide name, 6 a header H.H beside
// the source, 7 the function metrics as CSV), byte 1 the call tree depth (-t, 0 keeps the default).  The
// rest is the source S.C; with bit 6 its second half is the header H.H
// instead, which the source reaches as "H.H" or <H.H>.
//
// Some inputs ask for exponential work, and get it as the rules say: each
// #include of a file that includes itself again re-reads it at every level,
// down to the nesting limit (three such lines cost 3^15 reads), and an
// object-like macro whose body names another macro twice, and so on, is
// replaced in full in a #if line (twenty such macros stand for 2^20
// tokens).  Those are not faults, only slow (two self-includes already
// write 30 MB of reports): inputs in which the directive name include
// appears more than once in the source or in the header (each file then
// opens at most one other, and the reading stays linear), or whose
// directive lines would make macro replacement read more than a million
// tokens, are left out.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.hpp"

namespace {

constexpr std::size_t MAX_INCLUDE_WORDS = 1;  // per file
constexpr std::size_t MAX_EXPANSION_WORK = 1'000'000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorix::fuzz;
    if (size < 2) return 0;
    const std::uint8_t modes = data[0];
    const int depth = data[1] % 100;
    std::string_view rest(reinterpret_cast<const char*>(data + 2), size - 2);
    std::string_view source = rest;
    std::string_view header;
    if (modes & 0x40) {
        source = rest.substr(0, rest.size() / 2);
        header = rest.substr(rest.size() / 2);
    }
    const std::string read_source = as_read(source);
    const std::string read_header = as_read(header);
    if (count_of(read_source, "include") > MAX_INCLUDE_WORDS || count_of(read_header, "include") > MAX_INCLUDE_WORDS)
        return -1;
    if (expansion_work(read_header + "\n" + read_source, MAX_EXPANSION_WORK) >= MAX_EXPANSION_WORK) return -1;

    const std::string& dir = private_folder();
    static bool configured = false;
    if (!configured) {
        write_file(dir + "QUORIX.CFG", "[work]\n" + dir + "\n" + test_configuration() + "[include]\n" + dir + "\n");
        configured = true;
    }
    clear_private_folder({"QUORIX.CFG"});
    write_file(dir + "S.C", source);
    if (modes & 0x40) write_file(dir + "H.H", header);

    std::vector<std::string> args = {dir + "quorix"};
    std::string letters = "-E";
    if (modes & 0x01) letters += 'c';
    if (modes & 0x02) letters += 'C';
    if (modes & 0x04) letters += 'h';
    if (modes & 0x08) letters += 's';
    args.push_back(letters);
    args.push_back("-i" + dir);
    args.push_back("-o" + dir);
    if (modes & 0x10) {
        write_file(dir + "L.LST", "; the functions the call tree starts from\nmain\nf\nrun\n");
        args.push_back("-fL.LST");
    }
    if (modes & 0x20) args.push_back("-Oall");
    if (depth != 0) args.push_back("-t" + std::to_string(depth));
    // -t and -f alone would choose only some outputs: name all of them.
    args.push_back("-nudxXIm");
    if (modes & 0x80) args.push_back("--metrics=" + dir + "M.CSV");
    args.push_back("S.C");

    std::string console;
    run_quorix(args, console);
    return 0;
}
