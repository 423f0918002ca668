// The layout: numbers in unsigned LEB128 (signed ones zigzagged first),
// texts as their length and bytes, lists as their count and items, each
// part of the value in the order of its declaration.  A reader never
// trusts a count: each item takes at least one byte, so a count above the
// bytes left is refused before anything is made of it.
#include "results/results_codec.hpp"

#include <zlib.h>

#include <algorithm>
#include <functional>
#include <cstdint>
#include <limits>
#include <memory>
#include <new>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorix::results {

namespace {

constexpr std::string_view MARK = "QRSR";
// What no stored value needs: a blob that claims more is damaged.
constexpr std::uint64_t MAX_PLAIN_SIZE = std::uint64_t{1} << 32;
constexpr std::uint64_t MAX_RATIO = 1040;
// zlib's fastest: measured over a kernel run's blobs, level 6 makes them
// 14 % smaller than level 1 for three to four times the workers' time.
constexpr int COMPRESSION_LEVEL = 1;
// The bytes of a SHA-256.
constexpr std::size_t SHA256_SIZE = 32;

struct Damaged {};

// A field added to a part of the value must be written and read here too
// (and RESULTS_FORMAT_VERSION raised): these sizes, of the one host the
// figures were taken on, stop the build until it is and they are updated.
#if defined(__x86_64__) && defined(__GLIBCXX__) && !defined(_GLIBCXX_DEBUG)
// made_for_run is never stored.
static_assert(sizeof(SourceResults) - sizeof(SourceResults::MadeForRun) == 1128);
static_assert(sizeof(CapturedStep) == 96);
// A file's sha256 and on_disk are the run's own, never stored.
static_assert(sizeof(platform::CapturedOutputFiles::File) == 144);
static_assert(sizeof(analysis::FileFunctions) == 96);
static_assert(sizeof(analysis::FileFunctions::Event) == 28);
static_assert(sizeof(metrics::FunctionMetrics) == 136);
static_assert(sizeof(site::SourceLines) == 88);
static_assert(sizeof(preprocessor::IncludeRecord) == 72);
static_assert(sizeof(ConditionalGroup) == 40);
static_assert(sizeof(analysis::DeclaredName) == 48);
#endif

class Writer {
public:
    void number(std::uint64_t v) {
        while (v >= 0x80) {
            out_.push_back(static_cast<char>((v & 0x7F) | 0x80));
            v >>= 7;
        }
        out_.push_back(static_cast<char>(v));
    }
    void integer(std::int64_t v) {
        number((static_cast<std::uint64_t>(v) << 1) ^ static_cast<std::uint64_t>(v >> 63));
    }
    void flag(bool v) { number(v ? 1 : 0); }
    void text(std::string_view s) {
        number(s.size());
        out_.append(s);
    }
    std::string& bytes() { return out_; }

private:
    std::string out_;
};

class Reader {
public:
    explicit Reader(std::string_view in) : in_(in) {}
    std::uint64_t number() {
        std::uint64_t v = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (at_ >= in_.size()) throw Damaged{};
            const auto byte = static_cast<unsigned char>(in_[at_++]);
            v |= static_cast<std::uint64_t>(byte & 0x7F) << shift;
            if ((byte & 0x80) == 0) return v;
        }
        throw Damaged{};
    }
    std::int64_t integer() {
        const std::uint64_t z = number();
        return static_cast<std::int64_t>((z >> 1) ^ (~(z & 1) + 1));
    }
    int small() {
        const std::int64_t v = integer();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) throw Damaged{};
        return static_cast<int>(v);
    }
    std::uint32_t index() {
        const std::uint64_t v = number();
        if (v > std::numeric_limits<std::uint32_t>::max()) throw Damaged{};
        return static_cast<std::uint32_t>(v);
    }
    bool flag() {
        const std::uint64_t v = number();
        if (v > 1) throw Damaged{};
        return v == 1;
    }
    std::string text() { return std::string(view()); }
    std::string_view view() {
        const std::uint64_t size = number();
        if (size > in_.size() - at_) throw Damaged{};
        const std::string_view s = in_.substr(at_, size);
        at_ += size;
        return s;
    }
    // A count of items that take a byte or more each.
    std::size_t count() {
        const std::uint64_t n = number();
        if (n > in_.size() - at_) throw Damaged{};
        return static_cast<std::size_t>(n);
    }
    bool at_end() const { return at_ == in_.size(); }
    void skip_to_end() { at_ = in_.size(); }
    std::size_t position() const { return at_; }

private:
    std::string_view in_;
    std::size_t at_ = 0;
};

// ---- the parts, each written and read in one place ----

// Which files of a step are stored without their bytes.
enum class LeaveOut { None, All };

// A file as its path, whether it is private, then 0 and its bytes, or 1
// and their number when they are left out; then its SHA-256 (empty for a
// private file or when unknown).
void put(Writer& w, const CapturedStep& step, LeaveOut leave_out = LeaveOut::None) {
    w.flag(step.made);
    w.number(step.files.files().size());
    for (const platform::CapturedOutputFiles::File& f : step.files.files()) {
        w.text(f.path);
        w.flag(f.is_private);
        if (f.left_out || leave_out == LeaveOut::All) {
            w.number(1);
            w.number(f.left_out.value_or(f.bytes.size()));
        } else {
            w.number(0);
            w.text(f.bytes);
        }
        w.text(f.is_private ? std::string_view() : std::string_view(f.sha256));
    }
}
void get(Reader& r, CapturedStep& step) {
    step.made = r.flag();
    for (std::size_t n = r.count(); n > 0; --n) {
        platform::CapturedOutputFiles::File f;
        f.path = r.text();
        f.is_private = r.flag();
        const std::uint64_t form = r.number();
        if (form == 0) {
            f.bytes = r.text();
        } else if (form == 1) {
            const std::uint64_t size = r.number();
            if (size > MAX_PLAIN_SIZE) throw Damaged{};
            f.left_out = static_cast<std::size_t>(size);
        } else {
            throw Damaged{};
        }
        f.sha256 = r.text();
        // A file without its bytes stands for them by its hash (none: it
        // never stands), the work file by nothing.
        if (f.is_private ? !f.sha256.empty() : !f.sha256.empty() && f.sha256.size() != SHA256_SIZE) throw Damaged{};
        step.files.add_made(std::move(f));
    }
}

void put(Writer& w, const ConditionalGroups& groups) {
    w.number(groups.size());
    for (const ConditionalGroup& g : groups) {
        w.integer(g.line);
        w.integer(g.level);
        w.number(g.branches.size());
        for (int b : g.branches) w.integer(b);
        w.integer(g.end_line);
    }
}
void get(Reader& r, ConditionalGroups& groups) {
    groups.resize(r.count());
    for (ConditionalGroup& g : groups) {
        g.line = r.small();
        g.level = r.small();
        g.branches.resize(r.count());
        for (int& b : g.branches) b = r.small();
        g.end_line = r.small();
    }
}

void put(Writer& w, const preprocessor::IncludeList& includes) {
    w.number(includes.size());
    for (const preprocessor::IncludeRecord& i : includes) {
        w.integer(i.line);
        w.integer(i.level);
        w.text(i.file_name);
        w.text(i.found_path);
    }
}
void get(Reader& r, preprocessor::IncludeList& includes) {
    includes.resize(r.count());
    for (preprocessor::IncludeRecord& i : includes) {
        i.line = r.small();
        i.level = r.small();
        i.file_name = r.text();
        i.found_path = r.text();
    }
}

int line_from(Reader& r, int base) {
    const std::int64_t distance = r.integer();
    // Any distance between two lines is within twice the range of a line.
    if (distance < 2 * std::int64_t{std::numeric_limits<int>::min()} ||
        distance > 2 * std::int64_t{std::numeric_limits<int>::max()})
        throw Damaged{};
    const std::int64_t line = base + distance;
    if (line < std::numeric_limits<int>::min() || line > std::numeric_limits<int>::max()) throw Damaged{};
    return static_cast<int>(line);
}

// A definition's line as its distance from the line of the one before,
// the #include records before it as their number since the one before
// (they only grow): definitions come in the order met, mostly a header's
// one after another, so the numbers stay a byte.
void put(Writer& w, const preprocessor::MacroDefinitionList& list) {
    w.number(list.size());
    int previous_line = 0;
    std::size_t previous_includes = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const preprocessor::MacroDefinition& d = list[i];
        w.text(list.name(d));
        w.integer(static_cast<std::int64_t>(d.line) - previous_line);
        w.integer(d.depth);
        w.integer(static_cast<std::int64_t>(d.includes_before) - static_cast<std::int64_t>(previous_includes));
        previous_line = d.line;
        previous_includes = d.includes_before;
    }
}
void get(Reader& r, preprocessor::MacroDefinitionList& list) {
    int line = 0;
    std::int64_t includes = 0;
    for (std::size_t n = r.count(); n > 0; --n) {
        const std::string name = r.text();
        line = line_from(r, line);
        const int depth = r.small();
        const std::int64_t step = r.integer();
        constexpr auto most = static_cast<std::int64_t>(MAX_PLAIN_SIZE);
        if (step < -most || step > most || includes + step < 0 || includes + step > most) throw Damaged{};
        includes += step;
        list.add(name, line, depth, static_cast<std::size_t>(includes));
    }
}

// ---- the definitions kept apart ----

// The file open at each definition's depth, known by the place of the
// #include record that opened it: the walk of keep_preprocessed in the
// index, on the records alone.  Asked in the order of the definitions,
// whose counts of earlier records only grow.
class OpenFiles {
public:
    static constexpr std::int64_t SOURCE = -1, NONE = -2;
    explicit OpenFiles(const preprocessor::IncludeList& includes) : includes_(includes) {}
    std::int64_t at(std::size_t records, int depth) {
        for (; walked_ < records && walked_ < includes_.size(); ++walked_) {
            const std::size_t level = static_cast<std::size_t>(std::max(includes_[walked_].level, 1));
            open_.resize(std::min(open_.size(), level + 1), NONE);
            open_.resize(level + 1, NONE);
            open_.push_back(static_cast<std::int64_t>(walked_));
        }
        const std::size_t d = static_cast<std::size_t>(std::max(depth, 1));
        return d < open_.size() ? open_[d] : NONE;
    }

private:
    const preprocessor::IncludeList& includes_;
    std::vector<std::int64_t> open_{NONE, SOURCE};
    std::size_t walked_ = 0;
};

// A run of definitions met with the same count of records before them and
// at the same depth: in one file, one after the other.
struct DefinitionRun {
    std::size_t includes_before;
    int depth;
    std::size_t count;
};

std::vector<DefinitionRun> runs_of(const preprocessor::MacroDefinitionList& list) {
    std::vector<DefinitionRun> runs;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const preprocessor::MacroDefinition& d = list[i];
        if (!runs.empty() && runs.back().includes_before == d.includes_before && runs.back().depth == d.depth)
            ++runs.back().count;
        else
            runs.push_back({d.includes_before, d.depth, 1});
    }
    return runs;
}

// The keys of the files' lists in the order the files come first, then
// the runs; each list is the names and lines of its file's definitions.
// The keys come first so that a reader learns which lists the value names
// without reading the runs.
void put_apart(Writer& w, const preprocessor::MacroDefinitionList& list, const preprocessor::IncludeList& includes,
               SharedParts& shared) {
    const std::vector<DefinitionRun> runs = runs_of(list);
    OpenFiles open(includes);
    std::unordered_map<std::int64_t, std::size_t> group_of;  // by file opened
    std::vector<Writer> groups;
    std::vector<int> previous_lines;
    Writer in_runs;
    in_runs.number(runs.size());
    std::size_t at = 0, previous_includes = 0;
    for (const DefinitionRun& run : runs) {
        in_runs.number(run.includes_before - previous_includes);
        in_runs.integer(run.depth);
        in_runs.number(run.count);
        previous_includes = run.includes_before;
        const auto [it, added] = group_of.try_emplace(open.at(run.includes_before, run.depth), groups.size());
        if (added) {
            groups.emplace_back();
            previous_lines.push_back(0);
        }
        Writer& g = groups[it->second];
        for (std::size_t n = 0; n < run.count; ++n, ++at) {
            const preprocessor::MacroDefinition& d = list[at];
            g.text(list.name(d));
            g.integer(static_cast<std::int64_t>(d.line) - previous_lines[it->second]);
            previous_lines[it->second] = d.line;
        }
    }
    w.number(groups.size());
    for (Writer& g : groups) {
        std::string key = shared.key_of(g.bytes());
        w.text(key);
        shared.parts.try_emplace(std::move(key), std::move(g.bytes()));
    }
    w.bytes() += in_runs.bytes();
}

// A file's list as kept apart: names and lines, to its end.
std::vector<std::pair<std::string, int>> definitions_of(const std::string& bytes) {
    Reader r(bytes);
    std::vector<std::pair<std::string, int>> list;
    int line = 0;
    while (!r.at_end()) {
        std::string name = r.text();
        line = line_from(r, line);
        list.emplace_back(std::move(name), line);
    }
    return list;
}

// The lists a value's keys name, each as parts gives it.
std::vector<const std::string*> parts_named(Reader& r, const PartLookup& parts) {
    std::vector<const std::string*> named(r.count());
    std::string key;  // its room serves every key
    for (const std::string*& bytes : named) {
        key.assign(r.view());
        bytes = parts ? parts(key) : nullptr;
        if (bytes == nullptr) throw Damaged{};
    }
    return named;
}

void get_apart(Reader& r, preprocessor::MacroDefinitionList& list, const preprocessor::IncludeList& includes,
               const std::vector<const std::string*>& parts) {
    std::vector<DefinitionRun> runs(r.count());
    std::size_t includes_before = 0;
    for (DefinitionRun& run : runs) {
        const std::uint64_t step = r.number();
        if (step > MAX_PLAIN_SIZE - includes_before) throw Damaged{};
        includes_before += static_cast<std::size_t>(step);
        run.includes_before = includes_before;
        run.depth = r.small();
        // Checked against the lists below.
        const std::uint64_t count = r.number();
        if (count == 0 || count > MAX_PLAIN_SIZE) throw Damaged{};
        run.count = static_cast<std::size_t>(count);
    }
    std::vector<std::vector<std::pair<std::string, int>>> groups(parts.size());
    for (std::size_t g = 0; g < groups.size(); ++g) groups[g] = definitions_of(*parts[g]);
    OpenFiles open(includes);
    std::unordered_map<std::int64_t, std::size_t> group_of;
    std::vector<std::size_t> taken(groups.size(), 0);
    for (const DefinitionRun& run : runs) {
        const auto [it, added] = group_of.try_emplace(open.at(run.includes_before, run.depth), group_of.size());
        if (it->second >= groups.size() || groups[it->second].size() - taken[it->second] < run.count) throw Damaged{};
        for (std::size_t n = 0; n < run.count; ++n) {
            const auto& [name, line] = groups[it->second][taken[it->second]++];
            list.add(name, line, run.depth, run.includes_before);
        }
    }
    for (std::size_t g = 0; g < groups.size(); ++g)
        if (taken[g] != groups[g].size()) throw Damaged{};
}

void put(Writer& w, const MacroFacts& facts) {
    std::size_t names = 0;
    facts.for_each_name([&](const std::string&, const std::vector<MacroFacts::Change>&) { ++names; });
    w.number(names);
    facts.for_each_name([&](const std::string& name, const std::vector<MacroFacts::Change>& changes) {
        w.text(name);
        w.number(changes.size());
        for (const MacroFacts::Change& c : changes) {
            w.integer(c.line);
            w.number(static_cast<std::uint64_t>(c.kind));
            w.flag(c.makes_static);
        }
    });
    w.number(facts.main_definitions().size());
    for (const MacroFacts::MainDefinition& d : facts.main_definitions()) {
        w.text(d.name);
        w.integer(d.line);
    }
}
void get(Reader& r, MacroFacts& facts) {
    for (std::size_t n = r.count(); n > 0; --n) {
        std::string name = r.text();
        std::vector<MacroFacts::Change> changes(r.count());
        for (MacroFacts::Change& c : changes) {
            c.line = r.small();
            const std::uint64_t kind = r.number();
            if (kind > static_cast<std::uint64_t>(MacroFacts::Kind::FunctionLike)) throw Damaged{};
            c.kind = static_cast<MacroFacts::Kind>(kind);
            c.makes_static = r.flag();
        }
        facts.restore_changes(std::move(name), std::move(changes));
    }
    for (std::size_t n = r.count(); n > 0; --n) {
        std::string name = r.text();
        facts.restore_main_definition(std::move(name), r.small());
    }
}

void put(Writer& w, const std::vector<std::string>& texts) {
    w.number(texts.size());
    for (const std::string& t : texts) w.text(t);
}
void get(Reader& r, std::vector<std::string>& texts) {
    texts.resize(r.count());
    for (std::string& t : texts) t = r.text();
}

// An event as its kind and flags in one number, its line as the distance
// from the line of the event before, the lines of its name and of its end
// as distances from its own: events come in file order, so the numbers
// stay small.
constexpr std::uint64_t EVENT_STATIC = 8, EVENT_LOCAL = 16, EVENT_OPEN_PAREN = 32;

void put(Writer& w, const analysis::FileFunctions::Event& e, int& previous_line) {
    w.number(static_cast<std::uint64_t>(e.kind) | (e.declared_static ? EVENT_STATIC : 0) | (e.local ? EVENT_LOCAL : 0) |
             (e.open_paren ? EVENT_OPEN_PAREN : 0));
    w.integer(static_cast<std::int64_t>(e.line) - previous_line);
    w.integer(static_cast<std::int64_t>(e.name_line) - e.line);
    w.integer(static_cast<std::int64_t>(e.end_line) - e.line);
    previous_line = e.line;
    w.integer(e.depth);
    w.number(e.text);
    w.number(e.spelling);
}
// An event's indices point into lists that are read before it.
void get(Reader& r, const analysis::FileFunctions& f, analysis::FileFunctions::Event& e, int& previous_line) {
    using Kind = analysis::FileFunctions::Kind;
    const std::uint64_t bits = r.number();
    const std::uint64_t kind = bits & 7;
    if (kind > static_cast<std::uint64_t>(Kind::MacroUse) || (bits & ~std::uint64_t{63}) != 0) throw Damaged{};
    e.kind = static_cast<Kind>(kind);
    e.declared_static = (bits & EVENT_STATIC) != 0;
    e.local = (bits & EVENT_LOCAL) != 0;
    e.open_paren = (bits & EVENT_OPEN_PAREN) != 0;
    e.line = line_from(r, previous_line);
    e.name_line = line_from(r, e.line);
    e.end_line = line_from(r, e.line);
    previous_line = e.line;
    e.depth = r.small();
    e.text = r.index();
    e.spelling = r.index();
    const std::size_t texts = e.kind == Kind::Comment ? f.comments.size() : f.names.size();
    if (e.text >= texts || (e.kind != Kind::Comment && e.spelling >= f.names.size())) throw Damaged{};
}

void put(Writer& w, const analysis::FileFunctions& f) {
    put(w, f.names);
    put(w, f.comments);
    w.number(f.events.size());
    int previous_line = 0;
    for (const analysis::FileFunctions::Event& e : f.events) put(w, e, previous_line);
    w.number(f.declared.size());
    for (const analysis::DeclaredName& d : f.declared) {
        w.text(d.name);
        w.number(static_cast<unsigned char>(d.kind));
        w.integer(d.line);
        w.flag(d.file_local);
    }
}
analysis::DeclaredName::Kind declared_kind(std::uint64_t v) {
    using Kind = analysis::DeclaredName::Kind;
    for (Kind k : {Kind::Macro, Kind::Typedef, Kind::Struct, Kind::Union, Kind::Enum, Kind::Member, Kind::Variable})
        if (v == static_cast<unsigned char>(k)) return k;
    throw Damaged{};
}
void get(Reader& r, analysis::FileFunctions& f) {
    get(r, f.names);
    get(r, f.comments);
    f.events.resize(r.count());
    int previous_line = 0;
    for (analysis::FileFunctions::Event& e : f.events) get(r, f, e, previous_line);
    f.declared.resize(r.count());
    for (analysis::DeclaredName& d : f.declared) {
        d.name = r.text();
        d.kind = declared_kind(r.number());
        d.line = r.small();
        d.file_local = r.flag();
    }
}

void put(Writer& w, const metrics::FunctionMetrics& m) {
    w.text(m.name);
    w.text(m.file);
    w.flag(m.file_local);
    w.flag(m.own_scope);
    for (int v : {m.line, m.first_line, m.last_line, m.lines, m.statements, m.max_depth, m.parameters,
                  m.complexity, m.fan_in, m.fan_out, m.max_if_depth})
        w.integer(v);
    w.number(m.callees.size());
    for (const metrics::CalleeName& c : m.callees) {
        w.text(c.name);
        w.flag(c.local);
    }
}
void get(Reader& r, metrics::FunctionMetrics& m) {
    m.name = r.text();
    m.file = r.text();
    m.file_local = r.flag();
    m.own_scope = r.flag();
    for (int* v : {&m.line, &m.first_line, &m.last_line, &m.lines, &m.statements, &m.max_depth, &m.parameters,
                   &m.complexity, &m.fan_in, &m.fan_out, &m.max_if_depth})
        *v = r.small();
    m.callees.resize(r.count());
    for (metrics::CalleeName& c : m.callees) {
        c.name = r.text();
        c.local = r.flag();
    }
}

// The names in the order first used, each with its lines: added back in
// that order, they keep their numbers.
void put(Writer& w, const analysis::FileXref& x) {
    w.number(x.size());
    std::vector<int> lines;
    for (std::uint32_t i = 0; i < x.size(); ++i) {
        w.text(x.name(i));
        x.lines_of(i, lines);
        w.number(lines.size());
        // Ascending: the first, then each one's distance from the one before.
        int previous = 0;
        for (std::size_t k = 0; k < lines.size(); ++k) {
            if (k == 0) w.integer(lines[k]); else w.number(static_cast<std::uint64_t>(lines[k] - previous));
            previous = lines[k];
        }
    }
}
void get(Reader& r, analysis::FileXref& x) {
    for (std::size_t n = r.count(); n > 0; --n) {
        const std::string name = r.text();
        const std::size_t lines = r.count();
        if (lines == 0) throw Damaged{};
        const std::uint32_t before = x.size();
        int line = r.small();
        x.add(name, line);
        for (std::size_t i = 1; i < lines; ++i) {
            const std::uint64_t step = r.number();
            if (step == 0 || step > static_cast<std::uint64_t>(std::int64_t{std::numeric_limits<int>::max()} - line))
                throw Damaged{};
            line += static_cast<int>(step);
            x.add(name, line);
        }
        if (x.size() != before + 1) throw Damaged{};  // a name given twice
    }
}

void put(Writer& w, const site::SourceLines& s) {
    w.flag(s.made);
    w.number(s.skipped.size());
    for (const preprocessor::SkippedRange& range : s.skipped) {
        w.integer(range.first);
        w.integer(range.last);
    }
    w.number(s.depth.size());
    for (int d : s.depth) w.integer(d);
    w.text(s.error_report);
}
void get(Reader& r, site::SourceLines& s) {
    s.made = r.flag();
    s.skipped.resize(r.count());
    for (preprocessor::SkippedRange& range : s.skipped) {
        range.first = r.small();
        range.last = r.small();
    }
    s.depth.resize(r.count());
    for (int& d : s.depth) d = r.small();
    s.error_report = r.text();
}

void put(Writer& w, const SourceResults& s, Form form, SharedParts* shared) {
    const bool lean = form == Form::Lean;
    w.text(s.shown);
    // Lean, the listings are kept as their hashes, what tells that the
    // files on disk are theirs, and the work file as its size.
    for (const CapturedStep* step : {&s.conditional_listing, &s.preprocessed, &s.include_tree, &s.nesting,
                                     &s.function_xref})
        put(w, *step, lean ? LeaveOut::All : LeaveOut::None);
    put(w, s.conditionals);
    w.flag(s.conditionals_listed);
    put(w, s.includes);
    // The macro facts go with the work file's bytes: made again with them.
    put(w, lean ? MacroFacts{} : s.macro_facts);
    w.flag(s.work_file_made);  // clock_read is not written: a value with it is never stored
    w.flag(s.functions_found);
    put(w, s.functions);
    w.number(s.metrics.size());
    for (const metrics::FunctionMetrics& m : s.metrics) put(w, m);
    w.flag(s.xref_found);
    put(w, s.xref);
    w.flag(s.trailing_comment.has_value());
    if (s.trailing_comment) w.text(*s.trailing_comment);
    put(w, s.site_lines);
    // Last: a reader that leaves them for later stops here.
    w.flag(shared != nullptr);
    if (shared != nullptr)
        put_apart(w, s.macro_definitions, s.includes, *shared);
    else
        put(w, s.macro_definitions);
}
// The definitions, last in the value: now, or with Definitions::Later
// the lists their keys name and the rest of the bytes, for later.
void get_definitions(Reader& r, std::string_view plain, SourceResults& s, const PartLookup& parts, Definitions when) {
    if (!r.flag()) return get(r, s.macro_definitions);
    std::vector<const std::string*> named = parts_named(r, parts);
    if (when == Definitions::Now) return get_apart(r, s.macro_definitions, s.includes, named);
    auto later = std::make_shared<StoredDefinitions>();
    later->parts = std::move(named);
    later->runs = plain.substr(r.position());
    r.skip_to_end();
    s.made_for_run.stored_definitions = std::move(later);
}

void get(Reader& r, SourceResults& s) {
    s.shown = r.text();
    for (CapturedStep* step : {&s.conditional_listing, &s.preprocessed, &s.include_tree, &s.nesting, &s.function_xref})
        get(r, *step);
    get(r, s.conditionals);
    s.conditionals_listed = r.flag();
    get(r, s.includes);
    get(r, s.macro_facts);
    s.work_file_made = r.flag();
    s.functions_found = r.flag();
    get(r, s.functions);
    s.metrics.resize(r.count());
    for (metrics::FunctionMetrics& m : s.metrics) get(r, m);
    s.xref_found = r.flag();
    get(r, s.xref);
    if (r.flag()) s.trailing_comment = r.text();
    get(r, s.site_lines);
}

// ---- the compressed frame ----

std::string compressed(const std::string& plain) {
    Writer head;
    head.bytes() = MARK;
    head.number(RESULTS_FORMAT_VERSION);
    head.number(plain.size());
    std::string out = std::move(head.bytes());
    uLongf size = compressBound(static_cast<uLong>(plain.size()));
    const std::size_t at = out.size();
    out.resize(at + size);
    if (compress2(reinterpret_cast<Bytef*>(out.data() + at), &size, reinterpret_cast<const Bytef*>(plain.data()),
                  static_cast<uLong>(plain.size()), COMPRESSION_LEVEL) != Z_OK)
        throw std::bad_alloc();
    out.resize(at + size);
    out.shrink_to_fit();  // the room compressBound asked for is the plain size
    return out;
}

// Plain bytes as uncompressed, in room that was not cleared first.
struct Plain {
    std::unique_ptr<char[]> bytes;
    std::size_t size = 0;
    std::string_view view() const { return {bytes.get(), size}; }
};

std::optional<Plain> uncompressed(std::string_view bytes) {
    if (!bytes.starts_with(MARK)) return std::nullopt;
    try {
        Reader head(bytes.substr(MARK.size()));
        if (head.number() != RESULTS_FORMAT_VERSION) return std::nullopt;
        const std::uint64_t size = head.number();
        if (size > MAX_PLAIN_SIZE) return std::nullopt;
        const std::string_view body = bytes.substr(MARK.size() + head.position());
        // zlib makes at most about 1032 bytes of a byte: a length beyond
        // that is damage, and is not to be made room for.
        if (size > body.size() * MAX_RATIO + 64) return std::nullopt;
        Plain plain{std::unique_ptr<char[]>(new char[static_cast<std::size_t>(size)]), static_cast<std::size_t>(size)};
        uLongf made = static_cast<uLongf>(size);
        if (uncompress(reinterpret_cast<Bytef*>(plain.bytes.get()), &made, reinterpret_cast<const Bytef*>(body.data()),
                       static_cast<uLong>(body.size())) != Z_OK ||
            made != size)
            return std::nullopt;
        return plain;
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

}  // namespace

std::string encode_results(const SourceResults& results, Form form, SharedParts* shared) {
    Writer w;
    put(w, results, form, shared);
    return compressed(w.bytes());
}

std::optional<SourceResults> decode_results(std::string_view bytes, const PartLookup& parts, Definitions when) {
    const std::optional<Plain> plain = uncompressed(bytes);
    if (!plain) return std::nullopt;
    try {
        Reader r(plain->view());
        SourceResults s;
        get(r, s);
        get_definitions(r, plain->view(), s, parts, when);
        if (!r.at_end()) return std::nullopt;
        return s;
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

bool take_back_definitions(SourceResults& s) {
    const std::shared_ptr<const StoredDefinitions> later = std::move(s.made_for_run.stored_definitions);
    s.made_for_run.stored_definitions.reset();
    if (later == nullptr) return true;
    try {
        Reader r(later->runs);
        preprocessor::MacroDefinitionList list;
        get_apart(r, list, s.includes, later->parts);
        if (!r.at_end()) return false;
        s.macro_definitions = std::move(list);
        return true;
    } catch (const Damaged&) {
        return false;
    }
}

std::string encode_texts(const std::vector<std::string>& texts) {
    Writer w;
    put(w, texts);
    return compressed(w.bytes());
}

namespace {

// What the path found is, beside the path asked.
constexpr std::uint64_t FOUND_NONE = 0, FOUND_ASKED = 1, FOUND_OTHER = 2;

std::size_t shared_prefix(std::string_view a, std::string_view b) {
    std::size_t n = 0;
    while (n < a.size() && n < b.size() && a[n] == b[n]) ++n;
    return n;
}

}  // namespace

// Each pair: the length of the beginning the path asked shares with the
// one before, the rest of it, then what was found (a text only when it is
// another path).
std::string encode_lookups(const std::vector<std::string>& pairs) {
    if (pairs.size() % 2 != 0) return {};
    Writer w;
    w.number(pairs.size() / 2);
    std::string_view previous;
    for (std::size_t i = 0; i < pairs.size(); i += 2) {
        const std::string& asked = pairs[i];
        const std::string& found = pairs[i + 1];
        const std::size_t shared = shared_prefix(previous, asked);
        w.number(shared);
        w.text(std::string_view(asked).substr(shared));
        previous = asked;
        if (found.empty()) {
            w.number(FOUND_NONE);
        } else if (found == asked) {
            w.number(FOUND_ASKED);
        } else {
            w.number(FOUND_OTHER);
            w.text(found);
        }
    }
    return compressed(w.bytes());
}

std::optional<std::vector<std::string>> decode_lookups(std::string_view bytes) {
    const std::optional<Plain> plain = uncompressed(bytes);
    if (!plain) return std::nullopt;
    try {
        Reader r(plain->view());
        std::vector<std::string> pairs;
        for (std::size_t n = r.count(); n > 0; --n) {
            const std::uint64_t shared = r.number();
            const std::string* previous = pairs.empty() ? nullptr : &pairs[pairs.size() - 2];
            if (shared > (previous != nullptr ? previous->size() : 0)) throw Damaged{};
            std::string asked = previous != nullptr ? previous->substr(0, static_cast<std::size_t>(shared)) : std::string();
            asked += r.text();
            const std::uint64_t found = r.number();
            if (found > FOUND_OTHER) throw Damaged{};
            std::string path = found == FOUND_OTHER ? r.text() : found == FOUND_ASKED ? asked : std::string();
            pairs.push_back(std::move(asked));
            pairs.push_back(std::move(path));
        }
        if (!r.at_end()) return std::nullopt;
        return pairs;
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

std::string encode_numbers(const std::vector<std::uint64_t>& ascending) {
    if (std::adjacent_find(ascending.begin(), ascending.end(), std::greater_equal<>()) != ascending.end()) return {};
    Writer w;
    w.number(ascending.size());
    std::uint64_t previous = 0;
    for (std::uint64_t n : ascending) {
        w.number(n - previous);
        previous = n;
    }
    return compressed(w.bytes());
}

std::optional<std::vector<std::uint64_t>> decode_numbers(std::string_view bytes) {
    const std::optional<Plain> plain = uncompressed(bytes);
    if (!plain) return std::nullopt;
    try {
        Reader r(plain->view());
        std::vector<std::uint64_t> numbers(r.count());
        std::uint64_t n = 0;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const std::uint64_t step = r.number();
            // Ascending, each once: every step but the first is above zero.
            if ((i > 0 && step == 0) || step > std::numeric_limits<std::uint64_t>::max() - n) throw Damaged{};
            n += step;
            numbers[i] = n;
        }
        if (!r.at_end()) return std::nullopt;
        return numbers;
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

std::optional<std::vector<std::string>> decode_texts(std::string_view bytes) {
    const std::optional<Plain> plain = uncompressed(bytes);
    if (!plain) return std::nullopt;
    try {
        Reader r(plain->view());
        std::vector<std::string> texts;
        get(r, texts);
        if (!r.at_end()) return std::nullopt;
        return texts;
    } catch (const Damaged&) {
        return std::nullopt;
    }
}

}  // namespace quorix::results
