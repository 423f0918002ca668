// Fuzz target: one #if expression line.  The input, up to its first line
// feed, becomes the line "#if INPUT" of a generated source, after a few
// macros for it to use, and the source is preprocessed with the check
// report on, in the private folder.  The same expression is then given to
// __eval__ in the operands of #include and #line, where an error in it has
// no #if to fall back to.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz_support.hpp"

namespace {

constexpr const char* PRELUDE =
    "#define ONE 1\n"
    "#define ZERO 0\n"
    "#define EMPTY\n"
    "#define SELF SELF\n"
    "#define NEG(x) (-(x))\n"
    "#define ADD(a, b) ((a) + (b))\n"
    "#define STR(x) #x\n"
    "#define CAT(a, b) a ## b\n"
    "#define CALL(f, x) f(x)\n";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quorix::fuzz;
    std::string_view line(reinterpret_cast<const char*>(data), size);
    line = line.substr(0, line.find('\n'));

    const std::string& dir = private_folder();
    static bool configured = false;
    if (!configured) {
        write_file(dir + "QUORIX.CFG", "[work]\n" + dir + "\n" + test_configuration());
        configured = true;
    }
    clear_private_folder({"QUORIX.CFG"});
    const std::string expression(line);
    write_file(dir + "E.C", std::string(PRELUDE) + "#if " + expression + "\nint yes;\n#else\nint no;\n#endif\n" +
                                "#include __eval__(" + expression + ")\nint after;\n" +
                                "#line __eval__(" + expression + ")\nint last;\nint past;\n");

    std::string console;
    run_quorix({dir + "quorix", "-E", "-I", "-i" + dir, "-o" + dir, "E.C"}, console);
    return 0;
}
