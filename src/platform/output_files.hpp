// Where a step makes its output files.  The preprocessor makes two, the work
// file and, with -E, the check report; it asks an OutputFiles for them.  On
// disk they are made as OutputFile makes them.  A CapturedOutputFiles makes
// them in memory instead and remembers them in the order they were made, so
// that a source can be preprocessed ahead of its turn and its files written
// in its turn: write_to_disk then makes the same files, in the same order and
// in the same way, with the same bytes.
#pragma once

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/file_times.hpp"
#include "platform/output_file.hpp"
#include "platform/written_files.hpp"

namespace quorix::platform {

class OutputFiles {
public:
    virtual ~OutputFiles() = default;
    // As OutputFile::create and OutputFile::create_private.
    virtual std::unique_ptr<OutputFile> create(std::string_view core_path, TextEncoding encoding) = 0;
    virtual std::unique_ptr<OutputFile> create_private(std::string_view core_path) = 0;
    // Writes a file whole from bytes made before (whose SHA-256 is sha256
    // when not empty); on_disk: the file was found holding those very
    // bytes, with that stamp.  False when it cannot be written.
    virtual bool write_whole(std::string_view core_path, std::string_view bytes, const std::string& sha256,
                             const std::optional<FileStamp>& on_disk);
    // A file whose bytes are not at hand, whose SHA-256 is sha256: it is
    // left as it stands when on_disk (as for write_whole) still holds;
    // false, and nothing done, otherwise.
    virtual bool leave_standing(std::string_view core_path, const std::string& sha256,
                                const std::optional<FileStamp>& on_disk);
};

// The files on disk.
OutputFiles& disk_output_files();

class CapturedOutputFiles final : public OutputFiles {
public:
    struct File {
        std::string path;
        bool is_private = false;  // made as create_private makes a file
        std::string bytes;        // as they stand in the file once it is closed
        // A file taken back without its bytes (stored by an earlier run):
        // their number.  A private one (a work file) can be made with room
        // for them, never written; another one can only be left as it
        // stands on disk, holding them (on_disk).
        std::optional<std::size_t> left_out;
        // Known ahead of the writing, for the record of what the run wrote
        // (see prepare_for_record); stored with the file.
        std::string sha256;
        std::optional<FileStamp> on_disk;
    };

    std::unique_ptr<OutputFile> create(std::string_view core_path, TextEncoding encoding) override;
    std::unique_ptr<OutputFile> create_private(std::string_view core_path) override;

    // The files made so far, in order; a file's bytes are complete once the
    // maker has closed it.
    const std::deque<File>& files() const { return files_; }
    // A file made before, whole, taken back (results stored by an earlier
    // run): as if made and closed now.
    void add_made(File file) { files_.push_back(std::move(file)); }

    // Makes every file on disk, in order, and writes its bytes; false as
    // soon as a file cannot be made or its writing fails (what was written
    // so far stays, as it would).  With PrivateBytes::Later the private
    // files are made with room for their bytes but not written (they read
    // as zeros until write_private_to_disk writes them): a work file that
    // nothing reads from disk need not be written, but a disk without room
    // for it fails as it would.  With PrivateBytes::Unmade a private file
    // taken back without its bytes is not made at all (the others as with
    // Later): nothing reads it, and its bytes are made again, with the file,
    // should a step need it.
    enum class PrivateBytes { Now, Later, Unmade };
    bool write_to_disk(OutputFiles& disk, PrivateBytes private_bytes = PrivateBytes::Now) const;
    // Makes the private files again, in order, now with their bytes; false
    // for files whose bytes were left out.
    bool write_private_to_disk(OutputFiles& disk) const;
    bool private_bytes_left_out() const;

    // Off the writing thread, once every file is closed: the SHA-256 of each
    // file that is not private (unless known), and whether the file on disk
    // holds those very bytes as the run before wrote them (it need not be
    // written again).
    void prepare_for_record(const WrittenFiles& record);
    // The same for files taken back without their bytes: one the run
    // before did not record is found standing by its hash.
    void prepare_taken_back(const WrittenFiles& record);
    // Whether every file is not private and found on disk as the run
    // before wrote it (prepare_for_record), so nothing needs writing.
    bool stands_on_disk() const;

private:
    std::deque<File> files_;  // stable addresses: the open files write into them
};

}  // namespace quorix::platform
