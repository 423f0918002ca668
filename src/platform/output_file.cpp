/*
 * Opens buffered stdio streams for a plain disk file, a disk file hashed as it is written, a
 * private file and a text in memory, and sends all output through them. The hashed and in-memory
 * kinds are custom streams whose callbacks receive the buffers stdio flushes. Text for UTF-8 is
 * converted before it enters the buffer. Closing flushes the last buffer, so only then are the
 * bytes complete, a hashed file noted in the run's record and a late write error known.
 */
#include "platform/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <new>
#include <string>

#include "platform/paths.hpp"
#include "platform/written_files.hpp"

namespace quorix::platform {

// The buffer of 65536 bytes has to be set before any other operation on the stream.
OutputFile::OutputFile(std::FILE* f, TextEncoding encoding) : file_(f), encoding_(encoding) {
    if (file_ != nullptr) std::setvbuf(file_, nullptr, _IOFBF, 1 << 16);
}

namespace {

// A file written while the run keeps a record of what it writes: its bytes
// go out through this, hashed on their way, and the file is noted when it
// is closed with every byte written.
struct RecordedFile {
    int fd = -1;
    std::string path;
    // Not owned: the record has to outlive the stream, as closing the stream still uses it.
    WrittenFiles* record = nullptr;
    Sha256 hash;
    // Counts buffers written whole, to be compared with the file's real size on closing.
    std::int64_t size = 0;
    bool failed = false;
};

// A write may take only part of the buffer, so the loop goes on where it stopped: of 65536 bytes
// with 40000 taken, the next call offers 25536 from offset 40000.
ssize_t write_recorded(void* cookie, const char* bytes, std::size_t size) {
    auto* file = static_cast<RecordedFile*>(cookie);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(file->fd, bytes + done, size - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            file->failed = true;
            return done > 0 ? static_cast<ssize_t>(done) : -1;
        }
        done += static_cast<std::size_t>(n);
    }
    // After a failure hash and size lag behind the file; the failed flag then keeps them from
    // being noted.
    file->hash.add(std::string_view(bytes, size));
    file->size += static_cast<std::int64_t>(size);
    return static_cast<ssize_t>(size);
}

int close_recorded(void* cookie) {
    // Takes back the object open_recorded released, so every return below frees it.
    std::unique_ptr<RecordedFile> file(static_cast<RecordedFile*>(cookie));
    struct stat st {};
    // Needs the descriptor still open; stdio has flushed by now, so size and time are those after
    // the last write.
    const bool stated = ::fstat(file->fd, &st) == 0;
    const int closed = ::close(file->fd);
    std::string digest = file->hash.finish();
    if (file->failed || closed != 0 || !stated) return closed != 0 ? closed : 0;
    // With 500 bytes counted and 620 on disk, something else changed the file, and the digest does
    // not describe it.
    if (digest.empty() || st.st_size != file->size) {
        file->record->note_unfollowed();
        return 0;
    }
    // Nanoseconds in one number: 2 s and 5 ns give 2000000005.
    const std::int64_t mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    file->record->note(WrittenFile{file->path, file->size, mtime, std::move(digest)});
    return 0;
}

// Null when the file cannot be made.
std::FILE* open_recorded(const std::string& path, WrittenFiles& record) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return nullptr;
    auto file = std::make_unique<RecordedFile>();
    file->fd = fd;
    file->path = path;
    file->record = &record;
    const cookie_io_functions_t through{nullptr, write_recorded, nullptr, close_recorded};
    std::FILE* f = ::fopencookie(file.get(), "w", through);
    if (f == nullptr) {
        ::close(fd);
        return nullptr;
    }
    // Released only once the stream exists: from here close_recorded owns the object, while on the
    // failure path above the pointer still frees it.
    file.release();
    return f;
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::create(std::string_view core_path, TextEncoding encoding) {
    std::string path = host_path(core_path);
    if (WrittenFiles* record = current_written_files()) {
        std::FILE* f = open_recorded(path, *record);
        if (f == nullptr) return nullptr;
        return std::unique_ptr<OutputFile>(new OutputFile(f, encoding));
    }
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return nullptr;
    return std::unique_ptr<OutputFile>(new OutputFile(f, encoding));
}

std::unique_ptr<OutputFile> OutputFile::append(std::string_view core_path, TextEncoding encoding, bool& is_new) {
    std::string path = host_path(core_path);
    std::FILE* f = std::fopen(path.c_str(), "ab");
    if (f == nullptr) return nullptr;
    // Appended bytes are not hashed here, so no digest can be noted for the file.
    if (WrittenFiles* record = current_written_files()) record->note_unfollowed();
    // An append stream's position before its first write is up to the C library, hence the seek;
    // an end at 0 means an empty file.
    is_new = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) == 0;
    return std::unique_ptr<OutputFile>(new OutputFile(f, encoding));
}

// The bytes go out unconverted, and the run's record is not told of this file.
std::unique_ptr<OutputFile> OutputFile::create_private(std::string_view core_path) {
    std::string path = host_path(core_path);
    ::unlink(path.c_str());
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return nullptr;
    std::FILE* f = ::fdopen(fd, "wb");
    if (f == nullptr) {
        ::close(fd);
        return nullptr;
    }
    return std::unique_ptr<OutputFile>(new OutputFile(f, TextEncoding::ShiftJis));
}

namespace {

// The stream of a file in memory hands each buffer it fills straight to
// the end of the target text: no copy of the whole text is made on closing,
// and no memory is cleared ahead of the bytes that fill it.
ssize_t append_to_text(void* target, const char* bytes, std::size_t size) {
    try {
        static_cast<std::string*>(target)->append(bytes, size);
    } catch (const std::bad_alloc&) {
        errno = ENOMEM;
        return -1;
    }
    return static_cast<ssize_t>(size);
}

}  // namespace

// The stream keeps target's address, so the text must outlive it and stay in place until the
// close, whose flush appends the last bytes.
std::unique_ptr<OutputFile> OutputFile::in_memory(std::string& target, TextEncoding encoding) {
    target.clear();
    const cookie_io_functions_t to_text{nullptr, append_to_text, nullptr, nullptr};
    std::FILE* f = ::fopencookie(&target, "w", to_text);
    if (f == nullptr) return nullptr;
    std::unique_ptr<OutputFile> out(new OutputFile(f, encoding));
    out->in_memory_ = true;
    return out;
}

OutputFile::~OutputFile() { close(); }

void OutputFile::write_utf8(std::string_view bytes) {
    std::string converted;
    // A two-byte character mostly takes three bytes in UTF-8, so 10 bytes get room for 15;
    // one-byte katakana triple, and the text then grows by itself.
    converted.reserve(bytes.size() + bytes.size() / 2);
    // The decoder is a member because a character may be split between calls, as when put passes
    // its two bytes one by one.
    decoder_.decode(bytes, [&converted](std::string_view, std::string_view utf8) { converted.append(utf8); });
    std::fwrite(converted.data(), 1, converted.size(), file_);
}

void OutputFile::print(const char* fmt, ...) {
    if (file_ == nullptr) return;
    va_list args;
    va_start(args, fmt);
    if (encoding_ == TextEncoding::ShiftJis) {
        std::vfprintf(file_, fmt, args);
    } else {
        // Measuring uses up args, so the real formatting needs its own copy. For "%d" with 1234
        // the size is 4; the text gets 5 bytes for the closing zero, which pop_back drops.
        va_list again;
        va_copy(again, args);
        const int size = std::vsnprintf(nullptr, 0, fmt, args);
        if (size > 0) {
            std::string text(static_cast<size_t>(size) + 1, '\0');
            std::vsnprintf(text.data(), text.size(), fmt, again);
            text.pop_back();
            write_utf8(text);
        }
        va_end(again);
    }
    va_end(args);
}

bool OutputFile::reserve(std::uint64_t size) {
    if (file_ == nullptr || in_memory_ || size == 0) return false;
    // A recorded file's custom stream has no descriptor, so it ends here with false, too.
    const int fd = ::fileno(file_);
    if (fd < 0 || std::fflush(file_) != 0) return false;
    return ::posix_fallocate(fd, 0, static_cast<off_t>(size)) == 0;
}

bool OutputFile::error() const { return file_ != nullptr && std::ferror(file_) != 0; }

// Clearing file_ makes a second close, the destructor's included, do nothing; a caller that must
// know of a failure has to read the first result.
bool OutputFile::close() {
    if (file_ == nullptr) return true;
    // A lead byte left at the end is written as "?".
    std::string rest;
    decoder_.finish([&rest](std::string_view, std::string_view utf8) { rest.append(utf8); });
    if (!rest.empty()) std::fwrite(rest.data(), 1, rest.size(), file_);
    bool failed = std::ferror(file_) != 0;
    if (std::fclose(file_) != 0) failed = true;
    file_ = nullptr;
    return !failed;
}

}  // namespace quorix::platform
