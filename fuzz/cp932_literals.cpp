// Build tool of the fuzz build: copies one C++ source file and writes every
// non-ASCII character of its plain string and character literals as the
// octal escapes of its code page 932 (Shift-JIS) bytes.
//
// The program's texts are UTF-8 in the sources and the normal build turns
// them into Shift-JIS with g++'s -fexec-charset=CP932.  Clang has no such
// option, so the fuzz build compiles copies made by this tool: iconv's CP932
// table is the one g++ converts with, so the copies hold the same bytes.
// Comments, everything outside literals and the literals with an encoding
// prefix (u8, u, U, L: both compilers read them as UTF-8 and neither
// option touches them) are copied unchanged.  A plain raw string literal
// that holds non-ASCII text cannot be carried over this way; the tool then
// stops with a message instead of writing different bytes.
//
// Usage: cp932_literals INPUT OUTPUT
#include <iconv.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace {

std::string source_name;

[[noreturn]] void fail(const std::string& why) {
    std::cerr << source_name << ": " << why << "\n";
    std::exit(1);
}

std::string to_cp932(const std::string& utf8) {
    iconv_t cd = ::iconv_open("CP932", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) fail("no UTF-8 to CP932 conversion on this machine");
    std::string out(utf8.size() * 2 + 8, '\0');
    char* in_ptr = const_cast<char*>(utf8.data());
    size_t in_left = utf8.size();
    char* out_ptr = out.data();
    size_t out_left = out.size();
    size_t r = ::iconv(cd, &in_ptr, &in_left, &out_ptr, &out_left);
    ::iconv_close(cd);
    if (r == static_cast<size_t>(-1) || in_left != 0) fail("a literal holds text without a CP932 form: " + utf8);
    out.resize(out.size() - out_left);
    return out;
}

// A run of non-ASCII bytes as octal escapes; three digits each, so that a
// digit after the run is never taken into the last escape.
std::string octal_escapes(const std::string& utf8) {
    std::string out;
    for (unsigned char b : to_cp932(utf8)) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\%03o", b);
        out += buf;
    }
    return out;
}

bool is_ident(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
}

bool has_non_ascii(const std::string& s, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i)
        if (static_cast<unsigned char>(s[i]) >= 0x80) return true;
    return false;
}

std::string convert(const std::string& in) {
    std::string out;
    out.reserve(in.size());
    size_t i = 0;
    while (i < in.size()) {
        char c = in[i];
        if (c == '/' && i + 1 < in.size() && in[i + 1] == '/') {
            size_t end = in.find('\n', i);
            if (end == std::string::npos) end = in.size();
            out.append(in, i, end - i);
            i = end;
            continue;
        }
        if (c == '/' && i + 1 < in.size() && in[i + 1] == '*') {
            size_t end = in.find("*/", i + 2);
            end = end == std::string::npos ? in.size() : end + 2;
            out.append(in, i, end - i);
            i = end;
            continue;
        }
        if (c != '"' && c != '\'') {
            out.push_back(c);
            ++i;
            continue;
        }
        // The letters directly before the quote: a prefix, a raw-string R,
        // or (for ') the digits of a number with separators.
        size_t word = out.size();
        while (word > 0 && is_ident(out[word - 1])) --word;
        std::string prefix = out.substr(word);
        bool raw = c == '"' && !prefix.empty() && prefix.back() == 'R';
        std::string encoding = raw ? prefix.substr(0, prefix.size() - 1) : prefix;
        bool prefixed = encoding == "u8" || encoding == "u" || encoding == "U" || encoding == "L";
        if (raw) {
            size_t open = in.find('(', i);
            if (open == std::string::npos) fail("unfinished raw string literal");
            std::string close = ")" + in.substr(i + 1, open - i - 1) + "\"";
            size_t end = in.find(close, open);
            if (end == std::string::npos) fail("unfinished raw string literal");
            end += close.size();
            if (!prefixed && has_non_ascii(in, i, end)) fail("a raw string literal holds non-ASCII text");
            out.append(in, i, end - i);
            i = end;
            continue;
        }
        if (c == '\'' && !prefix.empty() && prefix[0] >= '0' && prefix[0] <= '9') {
            out.push_back(c);  // a digit separator
            ++i;
            continue;
        }
        size_t end = i + 1;
        while (end < in.size() && in[end] != c && in[end] != '\n') end += in[end] == '\\' ? 2 : 1;
        if (end >= in.size() || in[end] != c) fail("unfinished literal");
        ++end;
        if (prefixed) {
            out.append(in, i, end - i);
            i = end;
            continue;
        }
        size_t k = i;
        while (k < end) {
            if (static_cast<unsigned char>(in[k]) < 0x80) {
                out.push_back(in[k++]);
                continue;
            }
            size_t run = k;
            while (run < end && static_cast<unsigned char>(in[run]) >= 0x80) ++run;
            out += octal_escapes(in.substr(k, run - k));
            k = run;
        }
        i = end;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: cp932_literals INPUT OUTPUT\n";
        return 2;
    }
    source_name = argv[1];
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) fail("cannot be read");
    std::ostringstream text;
    text << in.rdbuf();
    std::string converted = convert(text.str());
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << converted;
    if (!out.flush()) {
        std::cerr << argv[2] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
