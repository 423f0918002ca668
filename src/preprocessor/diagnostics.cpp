// Writing the check report.  A message takes at most one argument, put in
// place of its "%s"; the argument is never read as a format.
#include "preprocessor/diagnostics.hpp"

#include "common/culprit.hpp"
#include "common/fatal.hpp"
#include "common/format.hpp"
#include "common/messages.hpp"
#include "preprocessor/internal/include_stack.hpp"

namespace quorix::preprocessor {

// The -E option is not tested here, so the caller decides whether there is a report. While report_
// is null, before this call or after close_report, write_line drops its lines silently.
void Diagnostics::open_report(const std::string& path, platform::TextEncoding encoding,
                              platform::OutputFiles& files) {
    report_ = files.create(path, encoding);
    if (report_ == nullptr) fatal_error(MSG_OUTPUT_OPEN, writing_culprit(path));
    report_->write(texts_[TXT_REPORT_BANNER]);
    report_->write(texts_[MSG_TITLE_PREPROCESS]);
    report_->write(RULE_LINE);
    report_->write("\n");
}

void Diagnostics::close_report() {
    if (report_ == nullptr) return;
    bool ok = report_->close();
    // Cleared before the result is judged, so that nothing can be written to the closed file
    // afterwards.
    report_.reset();
    if (!ok) fatal_error(MSG_PREPROCESS_ERROR);
}

std::string Diagnostics::composed(const std::string* file, int line, TextId text, std::string_view arg,
                                  const TextTable& texts) {
    std::string out;
    if (file != nullptr) out = format("%s %d: ", file->c_str(), line);
    std::string_view t(texts[text]);
    // Only the first "%s" is filled; a text without one drops arg.
    size_t slot = t.find("%s");
    if (slot == std::string_view::npos) {
        out.append(t);
    } else {
        out.append(t.substr(0, slot));
        // The no-expand mark is an internal byte; it never shows in a message.
        for (char c : arg)
            if (static_cast<unsigned char>(c) != NO_EXPAND_MARK) out.push_back(c);
        out.append(t.substr(slot + 2));
    }
    return out;
}

void Diagnostics::write_line(const std::string* file, int line, TextId text, std::string_view arg) {
    if (!options_.mode(MODE_ERROR_REPORT) || report_ == nullptr) return;
    report_->write(composed(file, line, text, arg, texts_) + "\n");
}

// Unlike error_location, this does not fall back to the bottom frame: with no current frame the
// warning has no prefix.
void Diagnostics::warning(TextId text, std::string_view arg) {
    const IncludeFrame* f = files_ != nullptr ? files_->current_frame() : nullptr;
    if (f != nullptr)
        write_line(&f->file_name, f->line, text, arg);
    else
        write_line(nullptr, 0, text, arg);
}

// The pointer refers to the frame's own file_name, so it must be used before that frame goes away.
// A bottom frame whose line is still 0 gives no location.
std::pair<const std::string*, int> Diagnostics::error_location() const {
    if (files_ != nullptr) {
        if (const IncludeFrame* f = files_->current_frame()) return {&f->file_name, f->line};
        const IncludeFrame& bottom = files_->bottom_frame();
        if (bottom.line != 0) return {&bottom.file_name, bottom.line};
    }
    return {nullptr, 0};
}

void Diagnostics::error(TextId text, std::string_view arg) {
    const auto [file, line] = error_location();
    write_line(file, line, text, arg);
}

void Diagnostics::error_at(TextId text, std::string_view arg, const std::string* file, int line) {
    write_line(file, line, text, arg);
}

void Diagnostics::fatal(TextId text, std::string_view arg) {
    const auto [file, line] = error_location();
    fatal_at(text, arg, file, line);
}

// The report line has to come first, because fatal_error does not return.
void Diagnostics::fatal_at(TextId text, std::string_view arg, const std::string* file, int line) {
    error_at(text, arg, file, line);
    // The English text tells what the check report line tells, -E or not.
    fatal_error(MSG_PREPROCESS_ERROR, composed(file, line, text, arg, ENGLISH_TEXTS));
}

}  // namespace quorix::preprocessor
