#include "platform/input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/input_folders.hpp"
#include "platform/text_cache.hpp"

namespace quorix::platform {

namespace {

// Text-mode translation, in place: CR LF becomes LF; the text ends at
// Ctrl-Z.  The text between two carriage returns moves in one piece, and a
// text without either is left as it is.
void translate_text_mode(std::string& text) {
    const size_t ctrl_z = text.find('\x1a');
    if (ctrl_z != std::string::npos) text.resize(ctrl_z);
    size_t cr = text.find('\r');
    if (cr == std::string::npos) return;
    char* const bytes = text.data();
    size_t to = cr;    // where the kept text goes
    size_t from = cr;  // the next byte not yet kept
    for (; cr != std::string::npos; cr = text.find('\r', cr + 1)) {
        if (cr + 1 < text.size() && text[cr + 1] == '\n') {
            std::memmove(bytes + to, bytes + from, cr - from);
            to += cr - from;
            from = cr + 1;
        }
    }
    std::memmove(bytes + to, bytes + from, text.size() - from);
    text.resize(to + text.size() - from);
}

std::string translated(std::string raw) {
    translate_text_mode(raw);
    return raw;
}

// Reads the rest of the open file fd into raw, straight into its storage
// (expected bytes are looked for first); true when reading failed.
bool read_all(int fd, std::string& raw, size_t expected) {
    size_t used = raw.size();
    raw.resize(used + (expected > 0 ? expected + 1 : 65536));
    for (;;) {
        if (used == raw.size()) raw.resize(raw.size() * 2);
        ssize_t n = ::read(fd, raw.data() + used, raw.size() - used);
        if (n > 0) {
            used += static_cast<size_t>(n);
        } else if (!(n < 0 && errno == EINTR)) {
            raw.resize(used);
            return n < 0;
        }
    }
}

}  // namespace

InputFile::InputFile(std::string raw, bool read_error)
    : InputFile(std::make_shared<const std::string>(translated(std::move(raw))), read_error, false) {}

InputFile::InputFile(std::shared_ptr<const std::string> text, bool read_error, bool shared)
    : storage_(std::move(text)), text_(*storage_), error_(read_error), shared_(shared) {}

std::unique_ptr<InputFile> InputFile::open(std::string_view core_path, InputKind kind) {
    InputFolders once;
    return open(core_path, kind, once);
}

std::unique_ptr<InputFile> InputFile::open(std::string_view core_path, InputKind kind, InputFolders& folders) {
    std::optional<std::string> host = folders.resolve(core_path);
    return host ? open_host(*host, kind) : nullptr;
}

std::unique_ptr<InputFile> InputFile::open(std::string_view core_path, InputKind kind, InputFolders& folders,
                                           TextCache& cache) {
    return open_found(folders.resolve(core_path), kind, cache);
}

std::unique_ptr<InputFile> InputFile::open_found(const std::optional<std::string>& host, InputKind kind,
                                                 TextCache& cache) {
    if (!host) return nullptr;
    if (kind != InputKind::Header) return open_host(*host, kind);
    if (std::shared_ptr<const std::string> kept = cache.find(*host))
        return std::unique_ptr<InputFile>(new InputFile(std::move(kept), false, true));
    std::unique_ptr<InputFile> file = open_host(*host, kind);
    if (file == nullptr || file->error_) return file;
    // The file's text moves into the cache when the budget allows.
    std::shared_ptr<const std::string> kept = cache.keep(*host, file->storage_);
    if (kept == nullptr) return file;
    return std::unique_ptr<InputFile>(new InputFile(std::move(kept), false, true));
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
    bool failed = read_all(fd, raw, S_ISREG(st.st_mode) && st.st_size > 0 ? static_cast<size_t>(st.st_size) : 0);
    ::close(fd);
    return std::unique_ptr<InputFile>(new InputFile(std::move(raw), failed));
}

std::unique_ptr<InputFile> InputFile::open_standard_input() {
    std::string raw;
    bool failed = read_all(STDIN_FILENO, raw, 0);
    return std::unique_ptr<InputFile>(new InputFile(std::move(raw), failed));
}

std::unique_ptr<InputFile> InputFile::from_bytes(std::string_view raw, bool read_error) {
    return std::unique_ptr<InputFile>(new InputFile(std::string(raw), read_error));
}

std::unique_ptr<InputFile> InputFile::viewing(std::string_view raw) {
    if (raw.find_first_of("\r\x1a") != std::string_view::npos) return from_bytes(raw);
    return std::unique_ptr<InputFile>(new InputFile(raw));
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
