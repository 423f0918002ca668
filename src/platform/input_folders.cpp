/*
 * Answers path and pattern lookups from folder listings held in memory, so that repeated searches
 * need not read the disk again. A listing is found first by the folder's spelling, then by its
 * device and inode, which lets several spellings share one. resolve keeps its finished answers in
 * shards with locks of their own; the listings and the searches over them are guarded by mutex_. A
 * Guard, when set, is told of lookups by resolve and find_named_file, and decides whether a newly
 * read listing is kept.
 */
#include "platform/input_folders.hpp"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <system_error>

#include "platform/directory.hpp"
#include "platform/paths.hpp"
#include "platform/text_case.hpp"

namespace quorix::platform {

namespace {

// lstat does not follow links, so a link whose target is gone still counts as existing.
bool exists(const std::string& host) {
    struct stat st;
    return ::lstat(host.c_str(), &st) == 0;
}

std::string lower_case(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = ascii_lower(c);
    return out;
}

std::string folder_or_current(const std::string& host_folder) { return host_folder.empty() ? "." : host_folder; }

bool has_wild_cards(std::string_view pattern) { return pattern.find_first_of("*?") != std::string_view::npos; }

}  // namespace

// The adaptive kind spins for a short while before it sleeps, which suits locks that are mostly
// held briefly.
SpinningMutex::SpinningMutex() {
    pthread_mutexattr_t kind;
    ::pthread_mutexattr_init(&kind);
    ::pthread_mutexattr_settype(&kind, PTHREAD_MUTEX_ADAPTIVE_NP);
    ::pthread_mutex_init(&mutex_, &kind);
    ::pthread_mutexattr_destroy(&kind);
}

SpinningMutex::~SpinningMutex() { ::pthread_mutex_destroy(&mutex_); }

void SpinningMutex::lock() {
    if (const int failed = ::pthread_mutex_lock(&mutex_); failed != 0)
        throw std::system_error(failed, std::generic_category());
}

void SpinningMutex::unlock() { ::pthread_mutex_unlock(&mutex_); }

// Maps each lower-case name to positions in entries, so it must run again after entries are sorted
// or erased. Positions are added in ascending order; names that differ only in case therefore stay
// in byte order.
void InputFolders::index_names(Listing& l) {
    l.by_lower_name.clear();
    for (std::size_t i = 0; i < l.entries.size(); ++i) l.by_lower_name[lower_case(l.entries[i].name)].push_back(i);
}

// Expects an empty l and fills it with the folder's names, less the one left_out_ holds for this
// id. False means the folder could not be opened.
bool InputFolders::read_entries(const std::string& folder, FolderId id, Listing& l) const {
    DIR* d = ::opendir(folder.c_str());
    if (d == nullptr) return false;
    auto skip = left_out_.find(id);
    while (struct dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == ".." || (skip != left_out_.end() && name == skip->second)) continue;
        // The -1 marks "regular file or not" as still unknown; is_regular settles it when first
        // asked.
        l.entries.push_back(Entry{std::move(name), e->d_type, -1});
    }
    ::closedir(d);
    std::sort(l.entries.begin(), l.entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    index_names(l);
    return true;
}

// The caller must hold mutex_. by_spelling_ stores pointers to the listings, so a listing must
// stay at its address once it is entered there.
InputFolders::Listing& InputFolders::listing(const std::string& host_folder) {
    auto known = by_spelling_.find(host_folder);
    if (known != by_spelling_.end()) return *known->second;

    const std::string folder = folder_or_current(host_folder);
    struct stat st;
    const bool exists_now = ::stat(folder.c_str(), &st) == 0;
    const FolderId id{exists_now ? st.st_dev : 0, exists_now ? st.st_ino : 0};
    Listing* result = nullptr;
    if (exists_now) {
        auto read = by_folder_.find(id);
        if (read != by_folder_.end()) result = &read->second;
    }
    // A listing the guard declines goes into the single unkept_ slot and is not entered under its
    // spelling. The reference returned is good only until the next such listing overwrites it, and
    // the folder is read again next time.
    if (result == nullptr && guard_.load() != nullptr && !guard_.load()->keeps_listing(host_folder)) {
        unkept_ = Listing{};
        if (exists_now) read_entries(folder, id, unkept_);
        return unkept_;
    }
    if (result == nullptr) {
        Listing read;
        if (exists_now && read_entries(folder, id, read)) {
            result = &by_folder_.emplace(id, std::move(read)).first->second;
        } else {
            // A missing or unreadable folder gets an empty listing, remembered by spelling only,
            // as there may be no id to share it by. Each is allocated on its own, so its address
            // holds while the vector grows.
            unreadable_.push_back(std::make_unique<Listing>());
            result = unreadable_.back().get();
        }
    }
    by_spelling_.emplace(host_folder, result);
    return *result;
}

// Of several matches the first in byte order wins: "README" comes before "Readme". An empty result
// means no match.
std::string InputFolders::find_ignoring_case(const std::string& host_folder, const std::string& name) {
    const Listing& l = listing(host_folder);
    auto it = l.by_lower_name.find(lower_case(name));
    return it == l.by_lower_name.end() ? std::string() : l.entries[it->second.front()].name;
}

// Uses the type the directory gave where that settles the matter, and calls stat only for links
// and unknown types. The result is stored in the entry, so stat runs at most once for it.
bool InputFolders::is_regular(const std::string& host_folder, Entry& entry) {
    if (entry.regular < 0) {
        if (entry.type == DT_REG) {
            entry.regular = 1;
        } else if (entry.type != DT_LNK && entry.type != DT_UNKNOWN) {
            entry.regular = 0;
        } else {
            // A link counts by what it points to, as the search has always
            // taken it.
            struct stat st;
            entry.regular = ::stat((host_folder + entry.name).c_str(), &st) == 0 && S_ISREG(st.st_mode);
        }
    }
    return entry.regular == 1;
}

// Unlike is_regular, this does not follow links: a link to a folder is no folder here, even where
// the type must come from lstat.
bool InputFolders::is_folder(const std::string& host_folder, const Entry& entry) {
    if (entry.type != DT_UNKNOWN) return entry.type == DT_DIR;
    struct stat st;
    return ::lstat((host_folder + entry.name).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void InputFolders::set_guard(Guard* guard) {
    std::lock_guard lock(mutex_);
    guard_ = guard;
}

bool InputFolders::has_listing(std::string_view core_folder) {
    std::lock_guard lock(mutex_);
    return by_spelling_.contains(host_path(core_folder));
}

// The shard lock is dropped before mutex_ is taken, and from then on the order is mutex_, then
// shard. Keep that order, or two threads can block each other. A failed lookup is remembered as
// well.
std::optional<std::string> InputFolders::resolve(std::string_view core_path) {
    Answers& shard = answers_[PathHash{}(core_path) % ANSWER_SHARDS];
    {
        std::lock_guard answered(shard.mutex);
        if (Guard* guard = guard_.load()) guard->before_lookup(core_path);
        auto known = shard.by_path.find(core_path);
        if (known != shard.by_path.end()) return known->second;
    }
    std::lock_guard lock(mutex_);
    {
        // Another thread may have answered it meanwhile.
        std::lock_guard answered(shard.mutex);
        auto known = shard.by_path.find(core_path);
        if (known != shard.by_path.end()) return known->second;
    }
    // The disk is searched with the shard unlocked, so known answers in it stay available to other
    // threads.
    std::optional<std::string> answer = resolve_uncached(core_path);
    std::lock_guard answered(shard.mutex);
    return shard.by_path.emplace(std::string(core_path), std::move(answer)).first->second;
}

// With only "src/main.c" on disk, "Src/Main.c" resolves in two steps: "Src" is missing and becomes
// "src", then "src/Main.c" is missing and becomes "src/main.c". The first match of a component is
// final; other spellings are not tried if a later component fails.
std::optional<std::string> InputFolders::resolve_uncached(std::string_view core_path) {
    std::string exact = host_path(core_path);
    if (exact.empty()) return std::nullopt;
    if (exists(exact)) return exact;

    // Walk the components; keep each that exists, else look it up by case.
    std::string resolved;
    size_t pos = 0;
    if (exact[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    // The <= lets a path ending in '/' finish with an empty component, which keeps that '/' in the
    // result.
    while (pos <= exact.size()) {
        size_t slash = exact.find('/', pos);
        if (slash == std::string::npos) slash = exact.size();
        std::string component = exact.substr(pos, slash - pos);
        bool last = slash == exact.size();
        if (component.empty() || component == "." || component == "..") {
            resolved += component;
        } else {
            std::string candidate = resolved + component;
            if (!exists(candidate)) {
                std::string found = find_ignoring_case(resolved, component);
                if (found.empty()) return std::nullopt;
                candidate = resolved + found;
            }
            resolved = candidate;
        }
        if (last) break;
        resolved += '/';
        pos = slash + 1;
    }
    return resolved;
}

std::vector<std::string> InputFolders::find_matching_files(std::string_view core_pattern) {
    std::lock_guard lock(mutex_);
    std::string_view core_folder = pattern_folder(core_pattern);
    std::string_view name_pattern = core_pattern.substr(core_folder.size());
    std::string folder = host_path(core_folder);
    Listing& l = listing(folder);

    std::vector<std::string> found;
    // is_regular comes last because it may need a stat; names that fail the cheaper tests never
    // reach it.
    auto take = [&](Entry& e) {
        if (!e.name.empty() && e.name[0] != '.' && wildcard_match(name_pattern, e.name) && is_regular(folder, e))
            found.push_back(e.name);
    };
    if (has_wild_cards(name_pattern)) {
        for (Entry& e : l.entries) take(e);
    } else {
        // A plain name: only the entries equal to it without regard to case.
        auto it = l.by_lower_name.find(lower_case(name_pattern));
        if (it != l.by_lower_name.end())
            for (std::size_t i : it->second) take(l.entries[i]);
    }
    return found;
}

std::vector<std::string> InputFolders::subfolders(std::string_view core_folder) {
    std::lock_guard lock(mutex_);
    std::string folder = host_path(core_folder);
    std::vector<std::string> found;
    for (const Entry& e : listing(folder).entries)
        if (e.name[0] != '.' && is_folder(folder, e)) found.push_back(e.name);
    return found;
}

// An exact spelling wins wherever it stands among the matches; otherwise the first regular file in
// byte order is taken.
std::optional<std::string> InputFolders::find_named_file(std::string_view core_folder, std::string_view name) {
    std::lock_guard lock(mutex_);
    if (Guard* guard = guard_.load()) guard->before_lookup(listed_file_path(core_folder, name));
    std::string folder = host_path(core_folder);
    Listing& l = listing(folder);
    auto it = l.by_lower_name.find(lower_case(name));
    if (it == l.by_lower_name.end()) return std::nullopt;
    Entry* chosen = nullptr;
    for (std::size_t i : it->second) {
        Entry& e = l.entries[i];
        if (!is_regular(folder, e)) continue;
        if (e.name == name) return e.name;
        if (chosen == nullptr) chosen = &e;
    }
    if (chosen == nullptr) return std::nullopt;
    return chosen->name;
}

void InputFolders::leave_out(std::string_view core_path) {
    std::lock_guard lock(mutex_);
    std::string host = host_path(core_path);
    size_t slash = host.rfind('/');
    std::string folder = slash == std::string::npos ? std::string() : host.substr(0, slash + 1);
    std::string name = host.substr(folder.size());
    struct stat st;
    if (name.empty() || ::stat(folder_or_current(folder).c_str(), &st) != 0) return;
    FolderId id{st.st_dev, st.st_ino};
    // Keyed by folder identity, so the name is left out however the folder is spelled later; one
    // name is held per folder.
    left_out_[id] = name;
    auto read = by_folder_.find(id);
    if (read == by_folder_.end()) return;
    // Already read: take the entry out and index the rest again.
    Listing& l = read->second;
    // Erasing shifts the later entries, which makes the old positions in by_lower_name wrong until
    // index_names has run.
    std::erase_if(l.entries, [&](const Entry& e) { return e.name == name; });
    index_names(l);
}

}  // namespace quorix::platform
