// The run's memory of its input folders.  A run looks up the same folders
// again and again: every file argument searches the input folder, and every
// #include tries the includer's folder and each include folder, falling
// back on a search without regard to letter case when the exact name does
// not exist.  Here each folder is read once, when a lookup first needs it,
// and its listing is kept for the run; each path looked up is remembered
// with its answer, a failed one included.  The folder search for file
// arguments and the lookups of files to read both answer from this memory.
//
// The memory holds each folder as it was when first read: a file that
// appears in it later in the run is not seen, and one that goes away is
// still listed (opening it then fails as for a missing file).  Only input
// files and folders are looked up here; the work file, which the run itself
// creates and removes, is read without it and is left out of every listing
// of its folder (see leave_out).
//
// The memory is shared by the threads of a run that preprocesses sources in
// parallel: every call may come from any thread, and a folder is still read
// only once.  A guard, when set, is told of each lookup, and may refuse it
// by throwing, and of each folder before it is first read, and may keep its
// listing out of the memory (see Guard).
#pragma once

#include <pthread.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorix::platform {

// A mutex whose waiters spin a while before they sleep: most holders of
// the memory's locks let go within a microsecond, far sooner than a
// sleeping waiter is woken.
class SpinningMutex {
public:
    SpinningMutex();
    ~SpinningMutex();
    SpinningMutex(const SpinningMutex&) = delete;
    SpinningMutex& operator=(const SpinningMutex&) = delete;
    void lock();
    void unlock();

private:
    pthread_mutex_t mutex_;
};

class InputFolders {
public:
    // What a run that reads ahead of its turn watches: a lookup whose
    // answer could depend on when it is made, and the first reading of a
    // folder whose listing could.  Each is called before the memory is
    // asked or changed, while the memory is held for the calling thread:
    // a guard must not call back into it.  An exception it throws leaves
    // the memory as it was and ends the lookup.
    class Guard {
    public:
        virtual ~Guard() = default;
        // Before core_path is looked up (resolve, find_named_file).
        virtual void before_lookup(std::string_view core_path) = 0;
        // Before the folder host_folder (in host form, "" for the current
        // folder) is read, or found unreadable, for the first time: whether
        // its listing is kept.  One that is not kept answers the lookup
        // that read it and is read again for the next.
        virtual bool keeps_listing(const std::string& host_folder) = 0;
    };

    // The guard of the lookups from now on; null for none.
    void set_guard(Guard* guard);

    // Whether the listing of core_folder (as written) is held already.
    bool has_listing(std::string_view core_folder);

    // The host path of the file core_path names: the exact name when it
    // exists, otherwise the first entry (in byte order) of each folder level
    // that matches without regard to ASCII case; none when nothing matches.
    std::optional<std::string> resolve(std::string_view core_path);

    // The regular files of the pattern's folder whose names do not start
    // with '.' and match its name pattern (see wildcard_match), as bare
    // names in ascending byte order.
    std::vector<std::string> find_matching_files(std::string_view core_pattern);

    // The folders in core_folder whose names do not start with '.', as bare
    // names in ascending byte order; a link to a folder is no folder here.
    std::vector<std::string> subfolders(std::string_view core_folder);

    // The regular file (or link to one) named name in core_folder: the
    // entry equal to name when there is one, else the first (in byte
    // order) equal to it without regard to ASCII case; its listed name, or
    // none.  Wild cards are plain characters here.
    std::optional<std::string> find_named_file(std::string_view core_folder, std::string_view name);

    // The file core_path names is never an input: it is left out of the
    // listing of its folder.  The run names its work file here.
    void leave_out(std::string_view core_path);

private:
    struct Entry {
        std::string name;
        unsigned char type;      // the listing's file type (DT_...)
        signed char regular;     // -1 until known, then 0 or 1
    };
    struct Listing {
        std::vector<Entry> entries;  // ascending byte order
        // Each name in ASCII lower case, with the indices of the entries
        // that have it (ascending).
        std::unordered_map<std::string, std::vector<std::size_t>> by_lower_name;
    };
    using FolderId = std::pair<std::uint64_t, std::uint64_t>;  // device, inode

    static void index_names(Listing& listing);
    // Reads the entries of the folder (host form, "." for the current one)
    // whose identity is id into l, sorted and indexed, leaving out the one
    // left out there; false when it cannot be read.
    bool read_entries(const std::string& folder, FolderId id, Listing& l) const;
    Listing& listing(const std::string& host_folder);
    // The entry of host_folder equal to name without regard to ASCII case,
    // the smallest in byte order; empty when there is none.
    std::string find_ignoring_case(const std::string& host_folder, const std::string& name);
    bool is_regular(const std::string& host_folder, Entry& entry);
    static bool is_folder(const std::string& host_folder, const Entry& entry);
    std::optional<std::string> resolve_uncached(std::string_view core_path);

    std::unordered_map<std::string, Listing*> by_spelling_;  // host folder as written
    std::map<FolderId, Listing> by_folder_;
    std::vector<std::unique_ptr<Listing>> unreadable_;       // folders that could not be read
    // The answers of resolve.  The workers of a run look paths up all the
    // time, each lookup answered from here in well under a microsecond: the
    // answers stand in shards, each under a lock of its own, so that a
    // thread put aside while it holds one holds up few of the others.
    struct PathHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view path) const { return std::hash<std::string_view>{}(path); }
    };
    struct Answers {
        SpinningMutex mutex;  // taken after mutex_, when both are
        std::unordered_map<std::string, std::optional<std::string>, PathHash, std::equal_to<>> by_path;
    };
    static constexpr std::size_t ANSWER_SHARDS = 64;
    std::array<Answers, ANSWER_SHARDS> answers_;
    std::map<FolderId, std::string> left_out_;

    // Held through every call but a lookup answered from memory.
    SpinningMutex mutex_;
    std::atomic<Guard*> guard_ = nullptr;
    Listing unkept_;    // a listing the guard did not keep, for the call that read it
};

}  // namespace quorix::platform
