// Each row is digested as a kind letter and its columns, texts with their
// length in front, so that no two rows or tables run into each other.  A
// call's caller is the definition digested before it in its source.
#include "index/row_digests.hpp"

#include <algorithm>

#include "index/file_digest.hpp"
#include "index/stored_results.hpp"

namespace quorix::index {

namespace {

void put_number(std::string& out, std::int64_t value) {
    auto v = static_cast<std::uint64_t>(value);
    while (v >= 0x80) {
        out += static_cast<char>((v & 0x7F) | 0x80);
        v >>= 7;
    }
    out += static_cast<char>(v);
}

void put_text(std::string& out, std::string_view text) {
    put_number(out, static_cast<std::int64_t>(text.size()));
    out += text;
}

class DigestVisitor : public RowVisitor {
public:
    explicit DigestVisitor(const CapturedRun& captured)
        : captured_(captured), sources_(captured.sources().size()), files_(captured.paths().size()) {}

    void file_read(std::size_t source, PathId file) override {
        std::string& out = sources_[source];
        out += 'r';
        put_text(out, path(file));
    }
    void function(std::size_t source, const FunctionRow& row) override {
        std::string& out = sources_[source];
        out += 'f';
        put_text(out, row.name);
        for (int n : {row.line, row.end_line, row.body_line, row.file_local ? 1 : 0}) put_number(out, n);
        if (row.prototype_source) {
            out += 'p';
            put_text(out, path(captured_.sources()[*row.prototype_source].file));
            put_number(out, row.prototype_line);
        }
        if (const metrics::FunctionMetrics* m = row.figures) {
            out += 'm';
            for (int n : {m->first_line, m->last_line, m->lines, m->statements, m->max_depth, m->parameters,
                          m->complexity, m->fan_in, m->fan_out, m->max_if_depth})
                put_number(out, n);
        }
    }
    void call(std::size_t source, bool with_caller, std::string_view callee, int line, int depth) override {
        std::string& out = sources_[source];
        out += with_caller ? 'c' : 'C';
        put_text(out, callee);
        put_number(out, line);
        put_number(out, depth);
    }
    void identifier(std::size_t source, std::string_view name, std::string_view lines) override {
        std::string& out = sources_[source];
        out += 'i';
        put_text(out, name);
        put_text(out, lines);
    }
    void conditional(std::size_t source, const ConditionalGroup& g) override {
        std::string& out = sources_[source];
        out += 'g';
        for (int n : {g.line, g.end_line, g.level}) put_number(out, n);
        put_number(out, static_cast<std::int64_t>(g.branches.size()));
        for (int b : g.branches) put_number(out, b);
    }
    void include(const CapturedInclude& row) override {
        std::string& out = files_[row.file];
        out += 'n';
        put_number(out, row.line);
        put_text(out, row.name);
        if (row.found != NO_PATH) {
            out += 'F';
            put_text(out, path(row.found));
        } else {
            out += '-';
        }
    }
    void macro(const CapturedMacro& row) override {
        std::string& out = files_[row.file];
        out += 'd';
        put_text(out, row.name);
        put_number(out, row.line);
    }

    RowDigests finish() {
        RowDigests d;
        d.sources.reserve(sources_.size());
        for (const std::string& rows : sources_) d.sources.push_back(sha256(rows));
        d.files.reserve(files_.size());
        for (const std::string& rows : files_) d.files.push_back(rows.empty() ? std::string() : sha256(rows));
        d.source_rows = std::move(sources_);
        d.file_rows = std::move(files_);
        return d;
    }

private:
    const std::string& path(PathId id) const { return captured_.paths()[id]; }

    const CapturedRun& captured_;
    std::vector<std::string> sources_;
    std::vector<std::string> files_;
};

}  // namespace

std::int64_t RowReader::number() {
    std::uint64_t value = 0;
    for (int shift = 0; at_ < rows_.size() && shift < 64; shift += 7) {
        const auto byte = static_cast<unsigned char>(rows_[at_++]);
        value |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
        if ((byte & 0x80) == 0) break;
    }
    return static_cast<std::int64_t>(value);
}

std::string_view RowReader::text() {
    const auto size = static_cast<std::size_t>(number());
    const std::string_view t = rows_.substr(std::min(at_, rows_.size()), size);
    at_ += t.size();
    return t;
}

RowDigests digest_rows(const RowInputs& in, const RowOrder& order) {
    DigestVisitor visitor(in.captured);
    walk_rows(in, order, visitor);
    return visitor.finish();
}

std::string rows_key(const RunContext& ctx, const CapturedRun& captured) {
    std::string text = results_settings(ctx);
    for (const CapturedSource& s : captured.sources()) {
        text += '\0' + s.name + '\0';
        text += s.file == NO_PATH ? std::string() : captured.paths()[s.file];
        text += '\0' + s.settings;
    }
    return sha256(text);
}

void write_digests(Database& db, const RowDigests& digests, const std::string& key) {
    Statement source(db, "INSERT INTO source_rows(source, digest) VALUES(?, ?)");
    for (std::size_t i = 0; i < digests.sources.size(); ++i)
        source.bind(1, static_cast<std::int64_t>(i + 1)).bind_blob(2, digests.sources[i]).run();
    Statement file(db, "INSERT INTO file_rows(file, digest) VALUES(?, ?)");
    for (std::size_t i = 0; i < digests.files.size(); ++i)
        if (!digests.files[i].empty()) file.bind(1, static_cast<std::int64_t>(i + 1)).bind_blob(2, digests.files[i]).run();
    Statement meta(db, "INSERT OR REPLACE INTO meta(key, value) VALUES('rows', ?)");
    meta.bind_blob(1, key).run();
}

}  // namespace quorix::index
