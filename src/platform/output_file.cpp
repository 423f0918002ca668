#include "platform/output_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <string>

#include "platform/paths.hpp"

namespace quorix::platform {

OutputFile::OutputFile(std::FILE* f) : file_(f) { std::setvbuf(file_, nullptr, _IOFBF, 1 << 16); }

std::unique_ptr<OutputFile> OutputFile::create(std::string_view core_path) {
    std::string path = host_path(core_path);
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (f == nullptr) return nullptr;
    return std::unique_ptr<OutputFile>(new OutputFile(f));
}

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
    return std::unique_ptr<OutputFile>(new OutputFile(f));
}

OutputFile::~OutputFile() { close(); }

void OutputFile::print(const char* fmt, ...) {
    if (file_ == nullptr) return;
    va_list args;
    va_start(args, fmt);
    std::vfprintf(file_, fmt, args);
    va_end(args);
}

bool OutputFile::error() const { return file_ != nullptr && std::ferror(file_) != 0; }

bool OutputFile::close() {
    if (file_ == nullptr) return true;
    bool failed = std::ferror(file_) != 0;
    if (std::fclose(file_) != 0) failed = true;
    file_ = nullptr;
    return !failed;
}

}  // namespace quorix::platform
