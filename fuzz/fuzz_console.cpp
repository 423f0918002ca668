// Fuzz target: the console renderer for a UTF-8 terminal.  The input is a
// console stream (Shift-JIS text and escape sequences, or any bytes at
// all).  However the stream is cut into writes, the terminal must receive
// the same bytes, and they must be valid UTF-8.  Byte 0 chooses the sizes
// of the writes for the cut rendering; the whole input is the stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <string>
#include <string_view>

#include "platform/console.hpp"

namespace {

bool valid_utf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        unsigned char b = static_cast<unsigned char>(s[i]);
        std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
        if (len == 0 || i + len > s.size()) return false;
        for (std::size_t k = 1; k < len; ++k)
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        i += len;
    }
    return true;
}

[[noreturn]] void finding(const char* what) {
    std::fprintf(stderr, "console renderer: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using quorix::platform::TerminalRenderer;
    std::string_view stream(reinterpret_cast<const char*>(data), size);

    TerminalRenderer whole;
    std::string at_once = whole.render(stream);

    TerminalRenderer bytewise;
    std::string byte_by_byte;
    for (std::size_t i = 0; i < stream.size(); ++i) byte_by_byte += bytewise.render(stream.substr(i, 1));

    TerminalRenderer cut;
    std::string in_pieces;
    const std::size_t step = size > 0 ? 1 + data[0] % 7 : 1;
    for (std::size_t i = 0; i < stream.size(); i += step) in_pieces += cut.render(stream.substr(i, step));

    if (byte_by_byte != at_once) finding("one write per byte renders differently from one write");
    if (in_pieces != at_once) finding("writes of a few bytes render differently from one write");
    if (!valid_utf8(at_once)) finding("the rendered text is not valid UTF-8");
    return 0;
}
