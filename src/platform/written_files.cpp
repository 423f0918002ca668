// The record is one object per run, installed for as long as the run
// writes; files on disk note themselves in it when they close.  Hashes are
// libcrypto's SHA-256.
#include "platform/written_files.hpp"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <atomic>

#include "platform/file_times.hpp"

namespace quorix::platform {

namespace {

// Not owned: the record must outlive the Scope that installs it and every thread still noting
// files in it.
std::atomic<WrittenFiles*> installed{nullptr};

// A time this close to the moment it was recorded, or after it, may be
// shared by a later write.
constexpr std::int64_t CLOCK_TICK_NS = 2'000'000'000;

// Hands every byte of the file at host_path to hash; false when it cannot
// be read.
bool read_through(const std::string& host_path, Sha256& hash) {
    const int fd = ::open(host_path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    char buffer[1 << 16];
    bool ok = true;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read broken off by a signal is tried again; it is neither an error nor the end of the
        // file.
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) ok = false;
        if (n <= 0) break;
        hash.add(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    ::close(fd);
    return ok;
}

}  // namespace

void WrittenFiles::note(WrittenFile file) {
    std::lock_guard lock(mutex_);
    // place_ maps a path to its index in files_. A third new path gets index 2, and noting it
    // again overwrites files_[2], so the order of first writing is kept.
    auto [it, added] = place_.try_emplace(file.path, files_.size());
    if (added)
        files_.push_back(std::move(file));
    else
        files_[it->second] = std::move(file);
}

std::vector<WrittenFile> WrittenFiles::files() const {
    std::lock_guard lock(mutex_);
    return files_;
}

bool WrittenFiles::has(const std::string& host_path) const {
    std::lock_guard lock(mutex_);
    return place_.contains(host_path);
}

void WrittenFiles::set_previous(std::vector<WrittenFile> files, std::int64_t recorded_ns) {
    for (WrittenFile& f : files) {
        // The key is copied out first because f itself is moved from in the next call. No lock is
        // taken here or in the lookups of previous_, so this must be finished before other threads
        // use the record.
        std::string path = f.path;
        previous_.insert_or_assign(std::move(path), std::move(f));
    }
    previous_recorded_ns_ = recorded_ns;
}

std::optional<FileStamp> WrittenFiles::holds_previous_bytes(const std::string& host_path,
                                                            const std::string& sha256) const {
    auto it = previous_.find(host_path);
    // An empty hash is what a failed digest gives, so it never counts as a match, even against an
    // empty recorded one.
    if (it == previous_.end() || sha256.empty() || it->second.sha256 != sha256) return std::nullopt;
    const WrittenFile& then = it->second;
    const std::optional<FileStamp> now = file_stamp(host_path);
    if (!now || now->size != then.size) return std::nullopt;
    // With a record made at 10 s, a matching time of 7 s is below 8 s and settles it without
    // reading. A time of 9 s does not, since a later write could bear the same time, so the file
    // is hashed.
    if (now->mtime_ns == then.mtime_ns && then.mtime_ns < previous_recorded_ns_ - CLOCK_TICK_NS) return now;
    // Read after its stamp: a write meanwhile shows in the next stamp.
    Sha256 hash;
    if (!read_through(host_path, hash) || hash.finish() != sha256) return std::nullopt;
    return now;
}

std::optional<FileStamp> WrittenFiles::holds_bytes(const std::string& host_path, const std::string& sha256) const {
    // For a recorded path the stamp may spare the reading; a recorded hash that differs gives
    // nullopt without looking at the disk.
    if (previous_.contains(host_path)) return holds_previous_bytes(host_path, sha256);
    const std::optional<FileStamp> now = file_stamp(host_path);
    if (!now || sha256.empty()) return std::nullopt;
    // Read after its stamp: a write meanwhile shows in the next stamp.
    Sha256 hash;
    if (!read_through(host_path, hash) || hash.finish() != sha256) return std::nullopt;
    return now;
}

WrittenFiles::Scope::Scope(WrittenFiles& record) { installed.store(&record); }

// Stores null rather than an earlier record, so an inner scope would leave the outer one with
// nothing installed.
WrittenFiles::Scope::~Scope() { installed.store(nullptr); }

WrittenFiles* current_written_files() { return installed.load(); }

void note_written_bytes(const std::string& host_path, std::string_view bytes) {
    WrittenFiles* record = current_written_files();
    if (record == nullptr) return;
    const std::optional<FileStamp> stamp = file_stamp(host_path);
    std::string digest = sha256_of(bytes);
    // The size shows whether bytes are the whole file: 20 bytes added to a file of 100 leave 120
    // on disk, and the hash of those 20 would not describe it. The record is then marked as not
    // whole.
    if (!stamp || digest.empty() || stamp->size != static_cast<std::int64_t>(bytes.size())) {
        record->note_unfollowed();
        return;
    }
    record->note(WrittenFile{host_path, stamp->size, stamp->mtime_ns, std::move(digest)});
}

bool write_noted_file(const std::string& host_path, std::string_view bytes, const std::string& sha256,
                      WrittenFiles& record) {
    const int fd = ::open(host_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    std::size_t done = 0;
    // write may take fewer bytes than offered, so each turn goes on from done.
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    struct stat st {};
    // The stamp is taken through the open descriptor, after the last write, so it belongs to the
    // file just written even if the path is replaced meanwhile.
    const bool stated = ::fstat(fd, &st) == 0;
    // close stands first in the condition so that it runs on every outcome. On failure nothing is
    // noted, though the file may already be cut short.
    if (::close(fd) != 0 || done != bytes.size() || !stated) return false;
    // Whole seconds and the rest are joined into nanoseconds: 5 s and 7 ns give 5'000'000'007.
    const std::int64_t mtime = static_cast<std::int64_t>(st.st_mtim.tv_sec) * 1'000'000'000 + st.st_mtim.tv_nsec;
    record.note(WrittenFile{host_path, static_cast<std::int64_t>(bytes.size()), mtime, sha256});
    return true;
}

std::string sha256_of(std::string_view bytes) {
    Sha256 hash;
    hash.add(bytes);
    return hash.finish();
}

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
    // A null context ends the test before it reaches libcrypto. failed_ then turns add into a
    // no-op and makes finish return an empty string.
    failed_ = ctx_ == nullptr || EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(ctx_), EVP_sha256(), nullptr) != 1;
}

Sha256::~Sha256() { EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(ctx_)); }

void Sha256::add(std::string_view bytes) {
    if (failed_ || bytes.empty()) return;
    failed_ = EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(ctx_), bytes.data(), bytes.size()) != 1;
}

std::string Sha256::finish() {
    if (failed_) return {};
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(ctx_), digest, &size) != 1) return {};
    // The context is used up once finalised; setting failed_ makes a second finish return empty
    // and later bytes be ignored.
    failed_ = true;
    return std::string(reinterpret_cast<const char*>(digest), size);
}

}  // namespace quorix::platform
