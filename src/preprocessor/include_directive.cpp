// #include and the search for input files.  A quoted name is looked for in
// the directory of the file that includes it, then in each folder of the
// source's search (the -iquote folders, --include-dir and -I, -isystem,
// the configured [include] folders unless -nostdinc, -idirafter; a classic
// run has the configured folders only), then as written; a bracketed name
// skips the includer's directory and the -iquote folders; the main source
// is opened only as named.  A header found in a configured folder is known
// by its name as written; one found in any other folder of the search by
// that folder and its name.  Every #include that names a file is recorded
// for the include tree, also when the file is then refused or not found.
// With --modern, as for the host compiler, an included name is not looked
// for as written (in the current folder), and a file's own folder is the
// one it was opened in, whatever name #line or a configured folder gives
// it.
//
// #include_next (--modern), in a file found through the search, goes on
// with the folders after the one that file was found in, as the host
// compiler does (over the folders of quoted names, whichever way the name
// is written); in a file found beside its includer it searches from the
// first folder; elsewhere (the main source, a file opened as written) it
// is an #include.  __has_include and __has_include_next answer whether
// the same search finds a file.
#include "preprocessor/internal/file_session.hpp"

#include <algorithm>

#include "platform/text_case.hpp"

namespace quorix::preprocessor {

namespace {

// The characters of a name up to and including its last '/', ':' or '\'.
std::string directory_prefix(std::string_view name) {
    size_t cut = name.find_last_of("/:\\");
    return cut == std::string_view::npos ? std::string() : std::string(name.substr(0, cut + 1));
}

}  // namespace

bool is_clock_device(std::string_view name) {
    if (name.size() < 5 || !platform::equal_ignoring_ascii_case(name.substr(0, 5), "CLOCK")) return false;
    return name.size() == 5 || name[5] == '.';
}

bool FileSession::refused_as_clock_device(std::string_view name) const {
    return !modern_ && is_clock_device(name);
}

std::unique_ptr<platform::InputFile> FileSession::open_input(const std::string& core_path,
                                                             platform::InputKind kind) {
    if (core_path.empty()) return nullptr;
    return opener_(core_path, kind);
}

FileSession::FoundFile FileSession::find_input_file(const std::string& name, char delimiter, bool next,
                                                    bool pass_over_guarded) {
    const platform::InputKind kind = delimiter == ' ' ? platform::InputKind::Source : platform::InputKind::Header;
    FoundFile found;
    found.pushed_name = name;
    auto try_open = [&](const std::string& path, int index) {
        if (pass_over_guarded && passes_over(path)) {
            found.passed_over = true;
        } else {
            found.file = open_input(path, kind);
            if (found.file != nullptr && pass_over_guarded && learn_guard(path, *found.file) && passes_over(path)) {
                found.file.reset();
                found.passed_over = true;
            }
        }
        if (!found.found()) return false;
        found.opened = path;
        found.search_index = index;
        return true;
    };
    const IncludeFrame* includer = input_.current_frame();
    // #include_next goes on after the includer's folder of the search.
    const bool goes_on = next && includer != nullptr && includer->search_index != FOUND_OUTSIDE_SEARCH;
    if (delimiter == '"' && includer != nullptr && !goes_on) {
        std::string joined = includer_folder(*includer) + name;
        if (try_open(joined, FOUND_BESIDE_INCLUDER)) found.pushed_name = std::move(joined);
    }
    if (!found.found() && (delimiter == '"' || delimiter == '<')) {
        // The folders of bracketed names are those of quoted names without
        // the first ones, the -iquote folders.
        const bool quoted = delimiter == '"' || goes_on;
        const std::vector<project::SearchFolder>& folders = quoted ? quoted_search_ : bracketed_search_;
        const int offset = quoted ? 0 : static_cast<int>(quoted_search_.size() - bracketed_search_.size());
        const int first = goes_on ? includer->search_index + 1 : 0;
        for (int i = std::max(first - offset, 0); i < static_cast<int>(folders.size()); ++i) {
            std::string path = folders[i].prefix + name;
            if (!try_open(path, i + offset)) continue;
            if (!folders[i].configured) found.pushed_name = std::move(path);
            break;
        }
    }
    // The host compiler looks for an included name nowhere but in the
    // includer's folder and the search.
    if (!found.found() && (!modern_ || delimiter == ' ')) try_open(name, FOUND_OUTSIDE_SEARCH);
    return found;
}

// The folder in which a quoted include of the file looks first.  The main
// source's is where it was found: its name may hold a '\' that is no
// separator.  A forced include is looked for in the compiler's folder, as
// if the prelude were a file there.  Another file's is the folder of the
// name it is known by (which #line may change); with --modern, as for the
// host compiler, the folder it was opened in.
std::string FileSession::includer_folder(const IncludeFrame& includer) const {
    const bool bottom = input_.current_index() == 0;
    if (bottom && in_prelude_) return settings_.working_folder;
    if (modern_) return bottom ? source_folder_ : directory_prefix(includer.opened_path);
    return bottom && includer.file_name == source_path_ ? source_folder_ : directory_prefix(includer.file_name);
}

std::string FileSession::push_input_file(const std::string& name, char delimiter, bool next) {
    if (input_.full()) {
        diag_.error(msg::INCLUDE_TOO_DEEP);
        return {};
    }
    if (refused_as_clock_device(name)) diag_.fatal(msg::CLOCK_DEVICE);
    FoundFile found = find_input_file(name, delimiter, next, true);
    if (!found.found()) {
        diag_.error(msg::CANNOT_OPEN, name);
        return {};
    }
    if (found.passed_over) {
        // Reading it would have ended at a line feed of its own.
        tok_.line_feed_read();
        return found.opened;
    }
    input_.push_file(std::move(found.file), found.pushed_name);
    IncludeFrame& frame = input_.frame_or_bottom();
    frame.search_index = found.search_index;
    frame.opened_path = found.opened;
    return found.opened;
}

bool FileSession::header_exists(const std::string& name, char delimiter, bool next) {
    return find_input_file(name, delimiter, next).found();
}

void FileSession::record_include(std::string_view name, int line, int level) {
    IncludeRecord& r = include_list_.emplace_back();
    // A forced include comes before the source's first line.
    r.line = in_prelude_ && level == 1 ? 0 : line;
    r.level = level;
    r.file_name.reserve(name.size());
    for (char c : name) r.file_name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
}

void FileSession::handle_include(bool next) {
    int cls = expander_.skip_expanded_blanks();
    std::string name;
    char delimiter;
    if (cls == '"') {
        std::string_view text = area_.token();
        if (text.size() >= 2 && text.back() == '"') {
            name = text.substr(1, text.size() - 2);
        } else {
            diag_.error(msg::INCLUDE_NO_QUOTE);
            name = text.substr(1);
        }
        delimiter = '"';
    } else if (cls == '<') {
        for (;;) {
            int c = input_.read_char_or_die();
            if (c == '>') break;
            if (c == '\n') {
                diag_.error(msg::INCLUDE_NO_ANGLE);
                tok_.line_feed_read();
                work_.write_line_feed(input_.open_file_count());
                return;
            }
            name.push_back(static_cast<char>(c));
        }
        delimiter = '<';
    } else {
        diag_.error(msg::INCLUDE_NO_NAME);
        if (cls == '\n') work_.write_line_feed(input_.open_file_count());
        return;
    }
    record_include(name, input_.frame_or_bottom().line, input_.open_file_count());
    // The rest of the line stays in the includer's input and is read after
    // the included file has ended.
    include_list_.back().found_path = push_input_file(name, delimiter, next);
}

}  // namespace quorix::preprocessor
