/*
 * Writes output files either straight to disk or into memory, to be put on disk later. Captured
 * files are kept in the order they were made, each with its path and bytes. The prepare calls then
 * add hashes and the stamps of files that already hold the same bytes, and write_to_disk replays
 * the list onto another OutputFiles. There a matching stamp lets a file stand unwritten, so the
 * prepare calls have to come before it for that to happen.
 */
#include "platform/output_files.hpp"

#include "platform/paths.hpp"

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
    // With a record of what the run writes: a file that holds its bytes
    // already, as the stamp found then shows, and that this run has not
    // written yet, is left as it is; one whose hash is known is written
    // without hashing it again.
    bool write_whole(std::string_view core_path, std::string_view bytes, const std::string& sha256,
                     const std::optional<FileStamp>& on_disk) override {
        WrittenFiles* record = current_written_files();
        // The plain way still goes through create, which hashes the bytes itself when a record is
        // kept.
        if (record == nullptr || sha256.empty()) return OutputFiles::write_whole(core_path, bytes, sha256, on_disk);
        const std::string path = host_path(core_path);
        // The stamp was taken earlier: it counts only if this run has not written the path since
        // and size and time are both unchanged. The file is then noted as if written, and its time
        // stays as it was.
        if (on_disk && !record->has(path)) {
            const std::optional<FileStamp> now = file_stamp(path);
            if (now && now->size == on_disk->size && now->mtime_ns == on_disk->mtime_ns) {
                record->note(WrittenFile{path, now->size, now->mtime_ns, sha256});
                return true;
            }
        }
        return write_noted_file(path, bytes, sha256, *record);
    }
    // Makes the same check as write_whole but has no bytes to fall back on, so on any doubt it
    // returns false and notes nothing.
    bool leave_standing(std::string_view core_path, const std::string& sha256,
                        const std::optional<FileStamp>& on_disk) override {
        WrittenFiles* record = current_written_files();
        if (record == nullptr || sha256.empty() || !on_disk) return false;
        const std::string path = host_path(core_path);
        if (record->has(path)) return false;  // this run wrote it since
        const std::optional<FileStamp> now = file_stamp(path);
        if (!now || now->size != on_disk->size || now->mtime_ns != on_disk->mtime_ns) return false;
        record->note(WrittenFile{path, now->size, now->mtime_ns, sha256});
        return true;
    }
};

}  // namespace

// Hash and stamp are ignored here. ShiftJis means that the bytes pass unconverted, and close
// reports any write that failed.
bool OutputFiles::write_whole(std::string_view core_path, std::string_view bytes, const std::string&,
                              const std::optional<FileStamp>&) {
    std::unique_ptr<OutputFile> out = create(core_path, TextEncoding::ShiftJis);
    if (out == nullptr) return false;
    out->write(bytes);
    return out->close();
}

bool OutputFiles::leave_standing(std::string_view, const std::string&, const std::optional<FileStamp>&) {
    return false;
}

void CapturedOutputFiles::prepare_for_record(const WrittenFiles& record) {
    for (File& file : files_) {
        if (file.is_private) continue;
        // The bytes of a file left out are not held here, so hashing them would give the digest of
        // another text; such a file keeps the hash it has.
        if (file.sha256.empty() && !file.left_out) file.sha256 = sha256_of(file.bytes);
        file.on_disk = record.holds_previous_bytes(host_path(file.path), file.sha256);
    }
}

void CapturedOutputFiles::prepare_taken_back(const WrittenFiles& record) {
    // Only left-out files still without a stamp are asked about; without one, leave_standing on
    // disk refuses them.
    for (File& file : files_)
        if (!file.is_private && file.left_out && !file.on_disk) file.on_disk = record.holds_bytes(host_path(file.path), file.sha256);
}

// Goes by the stamps the prepare calls set. One private file is enough for false, and an empty
// list gives true.
bool CapturedOutputFiles::stands_on_disk() const {
    for (const File& file : files_)
        if (file.is_private || !file.on_disk) return false;
    return true;
}

OutputFiles& disk_output_files() {
    // Holds no state: every call makes its file afresh.
    static DiskOutputFiles disk;
    return disk;
}

// The stream writes into the entry's own bytes, so the entry has to stay in place, and is complete
// only once the stream is closed.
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

// Stops at the first failure; files already written before it stay on disk.
bool CapturedOutputFiles::write_to_disk(OutputFiles& disk, PrivateBytes private_bytes) const {
    for (const File& file : files_) {
        // The bytes are final: they are written as they are, whatever the
        // encoding they were made in.
        if (!file.is_private && !file.left_out) {
            if (!disk.write_whole(file.path, file.bytes, file.sha256, file.on_disk)) return false;
            continue;
        }
        if (!file.is_private) {
            // Without its bytes this file cannot be written, so if it no longer stands as stamped
            // the whole call fails.
            if (!disk.leave_standing(file.path, file.sha256, file.on_disk)) return false;
            continue;
        }
        // Unmade skips just the private files whose bytes are missing; one that has its bytes is
        // still made below.
        if (file.left_out && private_bytes == PrivateBytes::Unmade) continue;
        std::unique_ptr<OutputFile> out =
            file.is_private ? disk.create_private(file.path) : disk.create(file.path, TextEncoding::ShiftJis);
        if (out == nullptr) return false;
        // Bytes left out cannot be written now: no room, no file.
        if (file.left_out) {
            // The size kept in left_out stands in for the missing bytes, which is enough only when
            // they are to come later.
            if (!(private_bytes == PrivateBytes::Later && out->reserve(*file.left_out))) return false;
            if (!out->close()) return false;
            continue;
        }
        // A file whose room cannot be had is written now: it fails there as
        // it would have.
        if (file.is_private && private_bytes != PrivateBytes::Now && out->reserve(file.bytes.size())) {
            // The file now reads as zeros, 300 of them for 300 bytes, until write_private_to_disk
            // makes it again.
            if (!out->close()) return false;
            continue;
        }
        // Also reached by an empty file, since reserve refuses a size of 0, and by one that disk
        // makes in memory.
        out->write(file.bytes);
        if (!out->close()) return false;
    }
    return true;
}

bool CapturedOutputFiles::private_bytes_left_out() const {
    for (const File& file : files_)
        if (file.is_private && file.left_out) return true;
    return false;
}

bool CapturedOutputFiles::write_private_to_disk(OutputFiles& disk) const {
    // Checked before the first file is touched, so that missing bytes never leave only some of the
    // private files rewritten.
    if (private_bytes_left_out()) return false;
    for (const File& file : files_) {
        if (!file.is_private) continue;
        // Making the file anew removes the one that merely had its room reserved, so none of its
        // zeros remain.
        std::unique_ptr<OutputFile> out = disk.create_private(file.path);
        if (out == nullptr) return false;
        out->write(file.bytes);
        if (!out->close()) return false;
    }
    return true;
}

}  // namespace quorix::platform
