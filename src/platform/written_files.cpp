#include "platform/written_files.hpp"

#include <openssl/evp.h>

#include <atomic>

#include "platform/file_times.hpp"

namespace quorix::platform {

namespace {

std::atomic<WrittenFiles*> installed{nullptr};

}  // namespace

void WrittenFiles::note(WrittenFile file) {
    std::lock_guard lock(mutex_);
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

WrittenFiles::Scope::Scope(WrittenFiles& record) { installed.store(&record); }

WrittenFiles::Scope::~Scope() { installed.store(nullptr); }

WrittenFiles* current_written_files() { return installed.load(); }

void note_written_bytes(const std::string& host_path, std::string_view bytes) {
    WrittenFiles* record = current_written_files();
    if (record == nullptr) return;
    const std::optional<FileStamp> stamp = file_stamp(host_path);
    std::string digest = sha256_of(bytes);
    if (!stamp || digest.empty() || stamp->size != static_cast<std::int64_t>(bytes.size())) {
        record->note_unfollowed();
        return;
    }
    record->note(WrittenFile{host_path, stamp->size, stamp->mtime_ns, std::move(digest)});
}

std::string sha256_of(std::string_view bytes) {
    Sha256 hash;
    hash.add(bytes);
    return hash.finish();
}

Sha256::Sha256() : ctx_(EVP_MD_CTX_new()) {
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
    failed_ = true;
    return std::string(reinterpret_cast<const char*>(digest), size);
}

}  // namespace quorix::platform
