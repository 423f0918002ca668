#include "platform/input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/input_folders.hpp"

namespace quorix::platform {

namespace {

// Text-mode translation: CR LF becomes LF; the text ends at Ctrl-Z.  The
// text between two carriage returns is copied in one piece.
std::string translate_text_mode(std::string_view raw) {
    const size_t ctrl_z = raw.find('\x1a');
    if (ctrl_z != std::string_view::npos) raw = raw.substr(0, ctrl_z);
    std::string out;
    out.reserve(raw.size());
    size_t from = 0;
    for (size_t cr = raw.find('\r'); cr != std::string_view::npos; cr = raw.find('\r', cr + 1)) {
        if (cr + 1 < raw.size() && raw[cr + 1] == '\n') {
            out.append(raw, from, cr - from);
            from = cr + 1;
        }
    }
    out.append(raw, from, raw.size() - from);
    return out;
}

// Appends the rest of the open file fd to raw; true when reading failed.
bool read_all(int fd, std::string& raw) {
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n > 0)
            raw.append(buffer, static_cast<size_t>(n));
        else if (n < 0 && errno == EINTR)
            continue;
        else
            return n < 0;
    }
}

}  // namespace

InputFile::InputFile(std::string_view raw, bool read_error) : text_(translate_text_mode(raw)), error_(read_error) {}

std::unique_ptr<InputFile> InputFile::open(std::string_view core_path, InputKind kind) {
    InputFolders once;
    return open(core_path, kind, once);
}

std::unique_ptr<InputFile> InputFile::open(std::string_view core_path, InputKind kind, InputFolders& folders) {
    std::optional<std::string> host = folders.resolve(core_path);
    return host ? open_host(*host, kind) : nullptr;
}

std::unique_ptr<InputFile> InputFile::open_host(const std::string& host_path, InputKind kind) {
    struct stat st;
    int flags = O_RDONLY | O_CLOEXEC;
    if (kind == InputKind::Header) {
        // Refused before it is opened when it is plainly no regular file;
        // opened without waiting, and looked at again, in case it changed.
        if (::stat(host_path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return nullptr;
        flags |= O_NONBLOCK | O_NOCTTY;
    }
    int fd = ::open(host_path.c_str(), flags);
    if (fd < 0) return nullptr;
    bool usable = ::fstat(fd, &st) == 0 && !S_ISDIR(st.st_mode) && (kind == InputKind::Source || S_ISREG(st.st_mode));
    if (!usable) {
        ::close(fd);
        return nullptr;
    }
    std::string raw;
    if (S_ISREG(st.st_mode) && st.st_size > 0) raw.reserve(static_cast<size_t>(st.st_size));
    bool failed = read_all(fd, raw);
    ::close(fd);
    return std::unique_ptr<InputFile>(new InputFile(raw, failed));
}

std::unique_ptr<InputFile> InputFile::open_standard_input() {
    std::string raw;
    bool failed = read_all(STDIN_FILENO, raw);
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
