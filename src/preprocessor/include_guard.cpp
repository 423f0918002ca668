// The include-guard shortcut: an included file that is all one
// "#ifndef NAME" group is not read again while NAME is defined, because
// reading it then passes over the whole file and leaves nothing behind.
//
// The shortcut rests on what a reading of the file has shown, never on a
// guess from its text.  A file is watched from the moment it is pushed:
// when its first directive is an #ifndef of a name that is defined, the
// groups after it are passed over as usual, and when that ends at the
// construct's #endif in the same file, with no #elif tested and no #else,
// and the directive loop then reaches the end of the file, at a line feed
// of the file's own and without a further directive, that reading has
// produced nothing: text of an included file outside directives reaches
// no output, a passed-over group reports nothing, and no file was opened.
// The file's path is then remembered with the name, for the rest of the
// source, and for the rest of the run when the run keeps the file's text
// (GuardedHeaders).
//
// A later #include that finds the file under the same path while the name
// is defined (and not being expanded) records the include as always and
// does not read the file: what the reader is left with is what that
// reading would have left, the line feed that ended it.  Reading it would
// give the same result only where it cannot fail, so the shortcut also
// wants room for one more #if level and room in the text area for the
// file's longest line.  A file this source has not yet met is opened, and
// then passed over at once when the run knows it.
#include <algorithm>

#include "common/byte_scan.hpp"
#include "preprocessor/internal/file_session.hpp"

namespace quorix::preprocessor {

namespace {

// The length of the longest line of text, lines joined by a splice counted
// as one; the whole text where a byte that the reader drops could hide a
// splice.
size_t longest_line(std::string_view text) {
    if (find_first_of_bytes<0x00, END_OF_EXPANSION, NO_EXPAND_MARK>(text, 0) != text.size()) return text.size();
    size_t longest = 0;
    size_t start = 0;
    for (size_t i = text.find('\n');; i = text.find('\n', i + 1)) {
        if (i != std::string_view::npos && i > start && text[i - 1] == '\\') continue;
        const size_t end = i == std::string_view::npos ? text.size() : i;
        longest = std::max(longest, end - start);
        if (i == std::string_view::npos) return longest;
        start = i + 1;
    }
}

// What a token may need beyond its text: its terminator and a character
// read ahead and pushed back, with room to spare.
constexpr size_t TOKEN_ROOM_MARGIN = 16;

}  // namespace

bool FileSession::note_directive() {
    IncludeFrame* top = input_.current_frame();
    if (top == nullptr) return false;
    const bool first = top->guard_watch == GuardWatch::Fresh;
    top->guard_watch = GuardWatch::Spoiled;
    return first && !top->opened_path.empty();
}

void FileSession::skip_guard_group() {
    IncludeFrame* frame = input_.current_frame();
    std::string name(area_.token());
    if (run_false_groups() && input_.current_frame() == frame) {
        frame->guard_watch = GuardWatch::GroupSkipped;
        frame->guard_name = std::move(name);
    }
}

void FileSession::note_guarded_file_end() {
    if (!input_.top_file_exhausted()) return;
    IncludeFrame& top = *input_.current_frame();
    if (tok_.ending_char() == '\n') {
        const HeaderGuard guard{top.guard_name, longest_line(top.stream->text())};
        if (run_guards_ != nullptr && top.stream->shared()) run_guards_->note(top.opened_path, guard);
        guarded_files_.insert_or_assign(top.opened_path, guard);
    }
    top.guard_watch = GuardWatch::Spoiled;
}

bool FileSession::passes_over(const std::string& path) const {
    if (guarded_files_.empty()) return false;
    const auto it = guarded_files_.find(path);
    if (it == guarded_files_.end()) return false;
    if (it->second.name.empty()) return false;
    const size_t room = static_cast<size_t>(area_.pushback_level() - area_.mark());
    return macros_.find_enabled_macro(it->second.name) != nullptr &&
           conditionals_.depth() < limits_.conditional_depth && it->second.longest_line + TOKEN_ROOM_MARGIN < room;
}

bool FileSession::learn_guard(const std::string& path, const platform::InputFile& file) {
    if (run_guards_ == nullptr || !file.shared() || guarded_files_.contains(path)) return false;
    const std::optional<HeaderGuard> known = run_guards_->find(path);
    guarded_files_.emplace(path, known.value_or(HeaderGuard{}));
    return known.has_value();
}

}  // namespace quorix::preprocessor
