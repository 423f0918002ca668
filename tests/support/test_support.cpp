/*
 * Gives tests a scoped temporary folder and helpers that treat file contents as raw bytes, so
 * Shift-JIS text and line endings reach comparisons unconverted. TempDir can move the whole
 * process into its folder, which is why relative names work while it lives. The remaining
 * functions keep no state between calls.
 */
#include "support/test_support.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "common/fatal.hpp"

namespace quorix::test {

TempDir::TempDir(bool enter) : entered_(enter) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quorix-test-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so pattern holds the real folder name
    // afterwards.
    char* made = ::mkdtemp(pattern.data());
    path_ = made != nullptr ? std::filesystem::path(made) : std::filesystem::path(pattern);
    if (entered_) {
        previous_ = std::filesystem::current_path();
        std::filesystem::current_path(path_);
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The old folder is restored before the removal, and the error_code overloads report failures
    // without throwing from the destructor.
    if (entered_) std::filesystem::current_path(previous_, ec);
    std::filesystem::remove_all(path_, ec);
}

std::string read_file(const std::filesystem::path& path) {
    // A file that cannot be opened yields an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        // "a\n\nb\n" gives "a", "" and "b"; the final line feed adds no empty line.
        start = end + 1;
    }
    return lines;
}

void write_file(const std::filesystem::path& path, std::string_view bytes) {
    // A bare name such as QUORIX.TMP has no parent to create.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

std::string describe_difference(const std::string& expected, const std::string& actual) {
    size_t i = 0;
    while (i < expected.size() && i < actual.size() && expected[i] == actual[i]) ++i;
    // With i at 100 the excerpt covers bytes 60 to 139; below 40 it starts at 0, since the
    // unsigned subtraction would wrap.
    size_t from = i > 40 ? i - 40 : 0;
    auto show = [&](const std::string& s) {
        std::string out;
        for (size_t k = from; k < std::min(s.size(), i + 40); ++k) {
            // Unsigned, so byte 0x83 counts as above 0x7f and prints as two hex digits without
            // sign extension.
            unsigned char c = static_cast<unsigned char>(s[k]);
            if (c == '\n') out += "\\n";
            else if (c == '\t') out += "\\t";
            else if (c == 0x1b) out += "\\e";
            else if (c < 0x20 || c >= 0x7f) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\x%02X", c);
                out += buf;
            } else out.push_back(static_cast<char>(c));
        }
        return out;
    };
    return "first difference at byte " + std::to_string(i) + "\n  expected: " + show(expected) +
           "\n  actual:   " + show(actual);
}

std::string fatal_text_of(const std::function<void()>& body) {
    try {
        body();
    } catch (const FatalError& e) {
        // Exceptions of other types pass through to the caller.
        return e.text();
    }
    return "<no fatal error>";
}

}  // namespace quorix::test
