#include "platform/output_files.hpp"

namespace quorix::platform {

namespace {

class DiskOutputFiles final : public OutputFiles {
public:
    std::unique_ptr<OutputFile> create(std::string_view core_path, TextEncoding encoding) override {
        return OutputFile::create(core_path, encoding);
    }
    std::unique_ptr<OutputFile> create_private(std::string_view core_path) override {
        return OutputFile::create_private(core_path);
    }
};

}  // namespace

OutputFiles& disk_output_files() {
    // Holds no state: every call makes its file afresh.
    static DiskOutputFiles disk;
    return disk;
}

std::unique_ptr<OutputFile> CapturedOutputFiles::create(std::string_view core_path, TextEncoding encoding) {
    File& file = files_.emplace_back();
    file.path = core_path;
    return OutputFile::in_memory(file.bytes, encoding);
}

std::unique_ptr<OutputFile> CapturedOutputFiles::create_private(std::string_view core_path) {
    File& file = files_.emplace_back();
    file.path = core_path;
    file.is_private = true;
    return OutputFile::in_memory(file.bytes);
}

bool CapturedOutputFiles::write_to_disk(OutputFiles& disk, PrivateBytes private_bytes) const {
    for (const File& file : files_) {
        // The bytes are final: they are written as they are, whatever the
        // encoding they were made in.
        std::unique_ptr<OutputFile> out =
            file.is_private ? disk.create_private(file.path) : disk.create(file.path, TextEncoding::ShiftJis);
        if (out == nullptr) return false;
        // Bytes left out cannot be written now: no room, no file.
        if (file.left_out) {
            if (!(private_bytes == PrivateBytes::Later && out->reserve(*file.left_out))) return false;
            if (!out->close()) return false;
            continue;
        }
        // A file whose room cannot be had is written now: it fails there as
        // it would have.
        if (file.is_private && private_bytes == PrivateBytes::Later && out->reserve(file.bytes.size())) {
            if (!out->close()) return false;
            continue;
        }
        out->write(file.bytes);
        if (!out->close()) return false;
    }
    return true;
}

bool CapturedOutputFiles::private_bytes_left_out() const {
    for (const File& file : files_)
        if (file.left_out) return true;
    return false;
}

bool CapturedOutputFiles::write_private_to_disk(OutputFiles& disk) const {
    if (private_bytes_left_out()) return false;
    for (const File& file : files_) {
        if (!file.is_private) continue;
        std::unique_ptr<OutputFile> out = disk.create_private(file.path);
        if (out == nullptr) return false;
        out->write(file.bytes);
        if (!out->close()) return false;
    }
    return true;
}

}  // namespace quorix::platform
