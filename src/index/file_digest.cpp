/*
 * Computes SHA-256 digests with OpenSSL's EVP calls, over bytes in memory or over a file read in
 * blocks. Both ways share sha256_context and finish, and a failed step comes out as an empty
 * string from sha256 or nullopt from file_facts, with no partial result.
 */
#include "index/file_digest.hpp"

#include <openssl/evp.h>

#include <fstream>
#include <memory>

#include "platform/file_times.hpp"

namespace quorix::index {

namespace {

struct ContextFree {
    void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextFree>;

// Null when the context can't be made or set up; callers test for it before use.
Context sha256_context() {
    Context ctx(EVP_MD_CTX_new());
    if (ctx == nullptr || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return nullptr;
    return ctx;
}

std::string finish(EVP_MD_CTX* ctx) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx, digest, &size) != 1) return {};
    return std::string(reinterpret_cast<const char*>(digest), size);
}

}  // namespace

std::string sha256(std::string_view bytes) {
    Context ctx = sha256_context();
    if (ctx == nullptr || EVP_DigestUpdate(ctx.get(), bytes.data(), bytes.size()) != 1) return {};
    return finish(ctx.get());
}

std::optional<FileFacts> file_facts(const std::string& host_path) {
    const std::optional<platform::FileStamp> stamp = platform::file_stamp(host_path);
    if (!stamp) return std::nullopt;
    FileFacts facts;
    facts.size = stamp->size;
    facts.mtime_ns = stamp->mtime_ns;

    std::ifstream in(host_path, std::ios::binary);
    Context ctx = sha256_context();
    if (!in || ctx == nullptr) return std::nullopt;
    char buffer[1 << 16];
    while (in) {
        in.read(buffer, sizeof buffer);
        // The last read is usually short and ends the loop, yet its bytes still count: 70000 bytes
        // come as 65536 and then 4464.
        if (in.gcount() > 0 && EVP_DigestUpdate(ctx.get(), buffer, static_cast<size_t>(in.gcount())) != 1)
            return std::nullopt;
    }
    if (in.bad()) return std::nullopt;
    facts.sha256 = finish(ctx.get());
    if (facts.sha256.empty()) return std::nullopt;
    return facts;
}

}  // namespace quorix::index
