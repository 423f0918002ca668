#include "platform/input_file.hpp"

#include <sys/stat.h>

#include <cstdio>

#include "platform/paths.hpp"

namespace quorix::platform {

namespace {

// Text-mode translation: CR LF becomes LF; the text ends at Ctrl-Z.
std::string translate_text_mode(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size(); ++i) {
        char c = raw[i];
        if (c == '\x1a') break;
        if (c == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') continue;
        out.push_back(c);
    }
    return out;
}

// Appends the rest of f to raw; true when reading failed.
bool read_all(std::FILE* f, std::string& raw) {
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) raw.append(buffer, n);
    return std::ferror(f) != 0;
}

}  // namespace

InputFile::InputFile(std::string_view raw, bool read_error) : text_(translate_text_mode(raw)), error_(read_error) {}

std::unique_ptr<InputFile> InputFile::open(std::string_view core_path) {
    std::string path = resolve_for_reading(core_path);
    if (path.empty()) return nullptr;
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (f == nullptr) return nullptr;
    struct stat st;
    if (::fstat(::fileno(f), &st) != 0 || S_ISDIR(st.st_mode)) {
        std::fclose(f);
        return nullptr;
    }
    std::string raw;
    if (S_ISREG(st.st_mode) && st.st_size > 0) raw.reserve(static_cast<size_t>(st.st_size));
    bool failed = read_all(f, raw);
    std::fclose(f);
    return std::unique_ptr<InputFile>(new InputFile(raw, failed));
}

std::unique_ptr<InputFile> InputFile::open_standard_input() {
    std::string raw;
    bool failed = read_all(stdin, raw);
    return std::unique_ptr<InputFile>(new InputFile(raw, failed));
}

std::unique_ptr<InputFile> InputFile::from_bytes(std::string_view raw, bool read_error) {
    return std::unique_ptr<InputFile>(new InputFile(raw, read_error));
}

bool InputFile::read_piece(std::string& out, std::size_t max_bytes) {
    out.clear();
    while (out.size() < max_bytes) {
        int c = get();
        if (c == END) break;
        out.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    return !out.empty();
}

bool InputFile::read_line(std::string& out) {
    out.clear();
    if (pushback_.empty()) {
        // Fast path: take the line straight from the text.
        if (pos_ >= text_.size()) return false;
        size_t nl = text_.find('\n', pos_);
        size_t end = nl == std::string::npos ? text_.size() : nl + 1;
        out.assign(text_, pos_, end - pos_);
        pos_ = end;
        return true;
    }
    for (;;) {
        int c = get();
        if (c == END) break;
        out.push_back(static_cast<char>(c));
        if (c == '\n') break;
    }
    return !out.empty();
}

}  // namespace quorix::platform
