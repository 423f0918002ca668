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
#include "preprocessor/internal/file_session.hpp"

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
    return !ctx_.extended.modern && is_clock_device(name);
}

std::unique_ptr<platform::InputFile> FileSession::open_input(const std::string& core_path,
                                                             platform::InputKind kind) {
    if (core_path.empty()) return nullptr;
    return opener_(core_path, kind);
}

std::string FileSession::push_input_file(const std::string& name, char delimiter) {
    if (input_.full()) {
        diag_.error(msg::INCLUDE_TOO_DEEP);
        return {};
    }
    if (refused_as_clock_device(name)) diag_.fatal(msg::CLOCK_DEVICE);

    const platform::InputKind kind = delimiter == ' ' ? platform::InputKind::Source : platform::InputKind::Header;
    std::unique_ptr<platform::InputFile> file;
    std::string opened;
    auto try_open = [&](const std::string& path) {
        file = open_input(path, kind);
        if (file != nullptr) opened = path;
    };
    std::string pushed_name = name;
    if (delimiter == '"' && input_.current_frame() != nullptr) {
        // The main source's folder is where it was found: its name may hold
        // a '\' that is no separator.  A forced include is looked for in the
        // compiler's folder first, as if the prelude were a file there.
        const IncludeFrame& includer = *input_.current_frame();
        const bool bottom = input_.current_index() == 0;
        std::string folder = bottom && in_prelude_                           ? settings_.working_folder
                             : bottom && includer.file_name == source_path_ ? source_folder_
                                                                            : directory_prefix(includer.file_name);
        std::string joined = folder + name;
        try_open(joined);
        if (file != nullptr) pushed_name = std::move(joined);
    }
    if (file == nullptr && (delimiter == '"' || delimiter == '<')) {
        for (const project::SearchFolder& folder : delimiter == '"' ? quoted_search_ : bracketed_search_) {
            std::string path = folder.prefix + name;
            try_open(path);
            if (file == nullptr) continue;
            if (!folder.configured) pushed_name = std::move(path);
            break;
        }
    }
    if (file == nullptr) try_open(name);
    if (file == nullptr) {
        diag_.error(msg::CANNOT_OPEN, name);
        return {};
    }
    input_.push_file(std::move(file), pushed_name);
    return opened;
}

void FileSession::record_include(std::string_view name, int line, int level) {
    IncludeRecord& r = include_list_.emplace_back();
    // A forced include comes before the source's first line.
    r.line = in_prelude_ && level == 1 ? 0 : line;
    r.level = level;
    r.file_name.reserve(name.size());
    for (char c : name) r.file_name.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c);
}

void FileSession::handle_include() {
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
    include_list_.back().found_path = push_input_file(name, delimiter);
}

}  // namespace quorix::preprocessor
