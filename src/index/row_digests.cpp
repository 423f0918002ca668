// Each row is digested as a kind letter and its columns, texts with their
// length in front, so that no two rows or tables run into each other.  A
// call's caller is the definition digested before it in its source.
#include "index/row_digests.hpp"

#include <algorithm>
#include <functional>
#include <system_error>
#include <thread>

#include "index/file_digest.hpp"
#include "index/stored_results.hpp"

namespace quorix::index {

namespace {

// Seven bits a byte, low bits first: 300 becomes 0xAC 0x02. A negative value goes through its
// unsigned form and takes ten bytes, which RowReader::number() turns back into the same value.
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

// Turns the rows a walk visits into bytes, appended to one buffer per source or per file. Each
// part of the walk gets an encoder of its own, so parts on different threads share no buffer and
// need no lock.
class RowEncoder : public RowVisitor {
public:
    explicit RowEncoder(const CapturedRun& captured)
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
        // The prototype and the figures are optional, each announced by its letter, so a reader
        // can test for them with next_is() before it reads on.
        if (row.prototype_source) {
            out += 'p';
            put_text(out, path(captured_.sources()[*row.prototype_source].file));
            put_number(out, row.prototype_line);
        }
        if (const metrics::FunctionMetrics* m = row.figures) {
            out += 'm';
            // The order of the figures is part of the encoding: changing it changes the digest of
            // every source that has a definition with figures, and what a reader takes each number
            // for.
            for (int n : {m->first_line, m->last_line, m->lines, m->statements, m->max_depth, m->parameters,
                          m->complexity, m->fan_in, m->fan_out, m->max_if_depth})
                put_number(out, n);
        }
    }
    void call(std::size_t source, bool with_caller, std::string_view callee, int line, int depth) override {
        std::string& out = sources_[source];
        // The caller is not written, so a 'c' row means something only behind its definition's 'f'
        // row. Definitions and calls therefore have to reach the same encoder, in order.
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
        // The count goes first, as nothing else marks where the branch lines end.
        put_number(out, static_cast<std::int64_t>(g.branches.size()));
        for (int b : g.branches) put_number(out, b);
    }
    void include(const CapturedInclude& row) override {
        // Keyed by the file that holds the directive, not by a source, so these rows are no part
        // of any source's digest.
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

    // The rows of each source, of each file, as this part of the walk
    // visited them.
    std::vector<std::string>& sources() { return sources_; }
    std::vector<std::string>& files() { return files_; }

private:
    const std::string& path(PathId id) const { return captured_.paths()[id]; }

    const CapturedRun& captured_;
    std::vector<std::string> sources_;
    std::vector<std::string> files_;
};

}  // namespace

// Ends at the last byte of a number, at the end of the rows or after ten bytes, whichever comes
// first; the bound on shift keeps it below the width of the value. At the end of the rows it gives
// 0.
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
    // substr() throws for a start past the end and cuts a size that is too large, hence the min on
    // the start alone. at_ then moves by the bytes really taken, so a cut text leaves the reader
    // at the end.
    const std::string_view t = rows_.substr(std::min(at_, rows_.size()), size);
    at_ += t.size();
    return t;
}

// The parts of the walk at once, the identifiers in ranges of names; each
// source's rows are then its rows of each part, in the walk's order.
RowDigests digest_rows(const RowInputs& in, const RowOrder& order) {
    const RowWalk walk(in, order);
    // hardware_concurrency() may return 0 when the count is unknown; the clamp still leaves one
    // range.
    const std::size_t ranges = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 6);
    // Part 0 takes the files read, 1 to ranges the identifiers, then come the definitions with
    // their calls, and last the preprocessor rows. The vector keeps its size from here on, as the
    // threads hold references into it.
    std::vector<RowEncoder> parts(ranges + 3, RowEncoder(in.captured));
    {
        // Made before the threads, which are joined first when the block ends.
        const std::size_t per_range = walk.name_count() / ranges + 1;
        // A jthread joins when destroyed, so every part is complete once the block is left and can
        // be read below without a lock.
        std::vector<std::jthread> threads;
        // A part that finds no thread is walked here.
        auto beside = [&threads](const std::function<void()>& part) {
            try {
                threads.emplace_back(part);
            } catch (const std::system_error&) {
                part();
            }
        };
        // With 10 names and 4 ranges, per_range is 3 and the ranges are 0-3, 3-6, 6-9 and 9-12:
        // rounding up leaves no name out, though the last range may end past the names.
        for (std::size_t r = 0; r < ranges; ++r)
            beside([&, r] { walk.identifiers(r * per_range, (r + 1) * per_range, parts[r + 1]); });
        beside([&] { walk.functions_and_calls(parts[ranges + 1]); });
        // These two parts run on the calling thread while the others work.
        walk.files_read(parts[0]);
        walk.preprocessor_rows(parts[ranges + 2]);
    }
    RowDigests d;
    const std::size_t sources = in.captured.sources().size();
    d.source_rows.resize(sources);
    d.sources.reserve(sources);
    for (std::size_t i = 0; i < sources; ++i) {
        std::size_t size = 0;
        for (RowEncoder& part : parts) size += part.sources()[i].size();
        std::string& rows = d.source_rows[i];
        rows.reserve(size);
        // Joined in the order of the parts, not in the order they finished. The ranges follow each
        // other by name, so the bytes, and with them the digest, do not depend on how many ranges
        // this machine used.
        for (RowEncoder& part : parts) rows += part.sources()[i];
        d.sources.push_back(sha256(rows));
    }
    // The include and macro rows all come from the preprocessor part, so its buffers are taken
    // over whole instead of being joined.
    d.file_rows = std::move(parts[ranges + 2].files());
    d.files.reserve(d.file_rows.size());
    // An empty digest marks a file without rows, which write_digests() skips.
    for (const std::string& rows : d.file_rows) d.files.push_back(rows.empty() ? std::string() : sha256(rows));
    return d;
}

// The zero bytes keep neighbouring fields apart, so that "ab" and "c" do not give the text of "a"
// and "bc". A source without a path adds an empty one, and the order of the sources counts.
std::string rows_key(const RunContext& ctx, const CapturedRun& captured) {
    std::string text = results_settings(ctx);
    for (const CapturedSource& s : captured.sources()) {
        text += '\0' + s.name + '\0';
        text += s.file == NO_PATH ? std::string() : captured.paths()[s.file];
        text += '\0' + s.settings;
    }
    return sha256(text);
}

// Ids are positions plus one, so digests hold only for a database that numbers its sources and
// files in this run's order. The key stored last is what lets a later run check that for the
// sources.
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
