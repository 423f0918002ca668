// The fast path of whole lines: the rest of a directive line, the lines
// of a skipped group and the lines of ordinary text are passed over (those
// of the main source copied to the work file as their tokens would reach
// it) straight from the text, as far as reading them token by token would
// do nothing more.  PlainLineScan decides how far that holds; it looks at
// the text and reads nothing, so giving up costs only the look.  Each kind
// of byte with rules of its own (a plain byte, a line feed, a backslash, a
// literal, a comment) is one step of the scan.
#include <array>

#include "common/byte_scan.hpp"
#include "platform/encoding.hpp"
#include "preprocessor/internal/tokenizer.hpp"

namespace quorix::preprocessor {

namespace {

// How the fast paths of whole lines see a byte.  A backslash may splice
// two lines (it then reads as if it and its line feed were not there); a
// stop is a byte an input file never delivers, which makes the character
// reader's own rules apply.
enum LineByte : unsigned char { PLAIN, LINE_FEED, SLASH, QUOTE, BACKSLASH, STOP };

constexpr std::array<unsigned char, 256> LINE_BYTES = [] {
    std::array<unsigned char, 256> classes{};
    classes['\n'] = LINE_FEED;
    classes['/'] = SLASH;
    classes['"'] = QUOTE;
    classes['\''] = QUOTE;
    classes['\\'] = BACKSLASH;
    classes[0x00] = STOP;
    classes[0x7F] = STOP;
    classes[0xFF] = STOP;
    return classes;
}();

LineByte line_byte(char c) { return static_cast<LineByte>(LINE_BYTES[static_cast<unsigned char>(c)]); }

// The blanks before a '#' that starts a directive: in a skipped group those
// skip_blanks passes over, in ordinary text also the carriage return.
bool is_blank_before_directive(unsigned char c, LineStart start) {
    return start == LineStart::SkippedGroup ? is_blank_class(c) : is_blank_class(c) || c == '\r';
}

// Passes over the plain bytes from i on: all but those LINE_BYTES gives a
// class of their own.
size_t pass_plain_bytes(std::string_view text, size_t i) {
    return find_first_of_bytes<'\n', '/', '"', '\'', '\\', 0x00, 0x7F, 0xFF>(text, i);
}

// Passes over the bytes of a block comment from i on that can neither
// open nor close one: all but '*', '/', the line feed, the backslash and
// the stops.
size_t pass_comment_bytes(std::string_view text, size_t i) {
    return find_first_of_bytes<'*', '\n', '/', '\\', 0x00, 0x7F, 0xFF>(text, i);
}

// True when a backslash at i splices its line to the next.
bool splices_at(std::string_view text, size_t i) { return i + 1 < text.size() && text[i + 1] == '\n'; }

// What the tokenizer's state tells the scan of a text.
struct LineScanSettings {
    LineStart start;
    bool modern;      // literals read byte by byte, without Shift-JIS pairs
    bool nested;      // block comments nest
    bool main_only;   // only the main source is open
    bool column_one;  // the first line starts in column 1 of the main source
    // Every token lies in a run of bytes between comments; the longest
    // token, its terminator and a pushed-back character must fit below the
    // pushed-back characters with room to spare, or reading the token could
    // find the area full.
    size_t room;
};

// What a step leaves to do: go on with the byte at i_, return the line
// that has ended, or give up at stop_.
enum class Step { Go, LineDone, GiveUp };

class PlainLineScan {
public:
    PlainLineScan(std::string_view text, const LineScanSettings& settings, std::string* work_text)
        : text_(text),
          settings_(settings),
          work_text_(work_text),
          many_(settings.start != LineStart::Within && work_text == nullptr),
          column_one_(settings.column_one),
          first_token_(settings.start != LineStart::Within) {
        done_.lines = 0;
    }

    PlainLine run();

private:
    Step next_byte();
    Step plain_byte(unsigned char c);
    Step backslash();
    Step literal(unsigned char quote);
    Step slash();
    Step line_comment();
    Step block_comment();
    Step line_feed_at(size_t at);
    bool line_ends(size_t at);

    Step give_up(size_t at) {
        stop_ = at;
        return Step::GiveUp;
    }
    PlainLine given_up() const {
        if (done_.lines > 0) return done_;
        PlainLine line = line_;
        line.end = std::string_view::npos;
        line.stop = stop_;
        return line;
    }
    // A removed line feed counts as a line and reaches the work file at once.
    void splice() {
        i_ += 2;
        ++line_.inner_line_feeds;
    }
    // The work file gets every token but literals; a comment's line feeds,
    // then its blank.
    void keep(size_t from, size_t to) {
        if (work_text_ != nullptr) work_text_->append(text_, from, to - from);
    }
    bool run_fits(size_t at) const { return at - run_start_ + 8 < settings_.room; }

    const std::string_view text_;
    const LineScanSettings settings_;
    std::string* const work_text_;
    // Lines that start a line and reach the work file nowhere are taken as
    // many at a time as pass; done_ holds those passed so far.
    const bool many_;
    PlainLine line_;
    PlainLine done_;
    // Whether the line starts in column 1 of the main source (a line after
    // the first always does).
    bool column_one_;
    bool first_token_;  // no token but blanks read yet on the line
    size_t line_start_ = 0;
    size_t run_start_ = 0;
    size_t i_ = 0;
    size_t stop_ = 0;
};

PlainLine PlainLineScan::run() {
    for (;;) {
        if (!first_token_) {
            const size_t from = i_;
            i_ = pass_plain_bytes(text_, i_);
            keep(from, i_);
        }
        if (i_ == text_.size()) {
            stop_ = i_;
            return given_up();
        }
        const Step step = next_byte();
        if (step == Step::LineDone) return line_;
        if (step == Step::GiveUp) return given_up();
    }
}

Step PlainLineScan::next_byte() {
    const unsigned char c = static_cast<unsigned char>(text_[i_]);
    switch (line_byte(static_cast<char>(c))) {
        case PLAIN: return plain_byte(c);
        case LINE_FEED:
            if (!run_fits(i_)) return give_up(text_.size());
            return line_feed_at(i_);
        case STOP: return give_up(i_);
        case BACKSLASH: return backslash();
        case QUOTE: return literal(c);
        case SLASH: return slash();
    }
    return give_up(i_);
}

// A blank or a byte of a token; a '#' as the first token starts a directive.
Step PlainLineScan::plain_byte(unsigned char c) {
    if (!is_blank_before_directive(c, settings_.start)) {
        if (c == '#') return give_up(text_.size());
        first_token_ = false;
    }
    keep(i_, i_ + 1);
    ++i_;
    return Step::Go;
}

// The line feed at at ends a line: the line is returned, or with many_ the
// next line is taken.
Step PlainLineScan::line_feed_at(size_t at) { return line_ends(at) ? Step::LineDone : Step::Go; }

bool PlainLineScan::line_ends(size_t at) {
    keep(at, at + 1);
    line_.end = at;
    if (!many_) return true;
    done_.end = at;
    done_.inner_line_feeds = line_.inner_line_feeds;
    ++done_.lines;
    first_token_ = true;
    column_one_ = settings_.main_only;
    line_start_ = run_start_ = i_ = at + 1;
    return false;
}

// A splice joins what stands around it: before a '#' it may start a
// directive, after a '/' a comment.  The line feed a splice removes
// reaches the work file while the token around it is read: the main
// source's lines that hold one are read token by token.
Step PlainLineScan::backslash() {
    if (!splices_at(text_, i_)) {
        if (i_ + 1 == text_.size()) return give_up(i_);
        first_token_ = false;
        keep(i_, i_ + 1);
        ++i_;
        return Step::Go;
    }
    if (first_token_ || work_text_ != nullptr || (i_ > 0 && text_[i_ - 1] == '/')) return give_up(text_.size());
    splice();
    return Step::Go;
}

// Up to the closing quote or before the line feed; a backslash or (without
// --modern) a Shift-JIS lead byte takes the byte after it along (where that
// byte is a backslash too, the character reader decides).
Step PlainLineScan::literal(unsigned char quote) {
    first_token_ = false;
    for (++i_;;) {
        if (i_ == text_.size()) return give_up(i_);
        const unsigned char d = static_cast<unsigned char>(text_[i_]);
        if (d == '\\' && splices_at(text_, i_)) {
            if (work_text_ != nullptr) return give_up(text_.size());
            splice();
            continue;
        }
        if (d == '\n') break;
        if (line_byte(static_cast<char>(d)) == STOP) return give_up(i_);
        ++i_;
        if (d == quote) break;
        if (d == '\\' || (!settings_.modern && platform::is_sjis_lead(d))) {
            if (i_ == text_.size()) return give_up(i_);
            if (text_[i_] == '\n') break;
            if (line_byte(text_[i_]) == STOP || line_byte(text_[i_]) == BACKSLASH) return give_up(i_);
            ++i_;
        }
    }
    return Step::Go;
}

// A '/': a byte of a token, or the opener of a comment.
Step PlainLineScan::slash() {
    if (i_ + 1 == text_.size()) return give_up(i_ + 1);
    const char d = text_[i_ + 1];
    if (d == '\\') return give_up(i_ + 1);
    if (d != '*' && d != '/') {
        first_token_ = false;
        keep(i_, i_ + 1);
        ++i_;
        return Step::Go;
    }
    // A comment in column 1 of the main source keeps its text.
    if (column_one_ && i_ == line_start_) return give_up(text_.size());
    if (!run_fits(i_)) return give_up(text_.size());
    i_ += 2;
    return d == '/' ? line_comment() : block_comment();
}

// To the line feed, which a splice moves to the next line.
Step PlainLineScan::line_comment() {
    for (;;) {
        if (i_ == text_.size()) return give_up(i_);
        const LineByte b = line_byte(text_[i_]);
        if (b == LINE_FEED) break;
        if (b == STOP) return give_up(i_);
        if (b == BACKSLASH && splices_at(text_, i_)) {
            if (work_text_ != nullptr) return give_up(text_.size());
            splice();
        } else {
            ++i_;
        }
    }
    return line_feed_at(i_);
}

// A block comment, with the opener and closer rules of block_comment; it
// reads as a blank.  Only '*', '/', line feeds and backslashes need a look
// of their own, and a splice leaves the character before it in place.
Step PlainLineScan::block_comment() {
    int depth = 1;
    int prev = 0;
    for (;;) {
        const size_t plain_end = pass_comment_bytes(text_, i_);
        if (plain_end != i_) {
            prev = 0;
            i_ = plain_end;
        }
        if (i_ == text_.size()) return give_up(i_);
        const int e = static_cast<unsigned char>(text_[i_]);
        if (line_byte(static_cast<char>(e)) == STOP) return give_up(i_);
        if (e == '\\') {
            if (splices_at(text_, i_)) {
                if (work_text_ != nullptr) return give_up(text_.size());
                splice();
            } else {
                if (i_ + 1 == text_.size()) return give_up(i_);
                prev = 0;
                ++i_;
            }
            continue;
        }
        ++i_;
        if (e == '\n') {
            ++line_.inner_line_feeds;
            keep(i_ - 1, i_);
        }
        prev = comment_step(prev, e, settings_.nested, depth);
        if (depth == 0) break;
    }
    if (work_text_ != nullptr) work_text_->push_back(' ');
    run_start_ = i_;
    return Step::Go;
}

}  // namespace

PlainLine Tokenizer::scan_plain_line(std::string_view text, LineStart start, std::string* work_text) const {
    const bool main_only = input_.open_file_count() == 1;
    const LineScanSettings settings{start,
                                    modern_,
                                    comments_nest(),
                                    main_only,
                                    last_char == '\n' && main_only,
                                    static_cast<size_t>(area_.pushback_level() - area_.mark())};
    return PlainLineScan(text, settings, work_text).run();
}

void Tokenizer::pass_line(const PlainLine& line) {
    input_.pass_text(line.end + 1, line.inner_line_feeds + line.lines);
    for (int i = 0; i < line.inner_line_feeds; ++i) work_.write_line_feed(input_.open_file_count());
}

bool Tokenizer::pass_plain_line_rest(size_t& blocked) {
    const std::string_view text = input_.unread_text();
    if (text.empty() || text.size() >= blocked) return false;
    const PlainLine line = scan_plain_line(text, LineStart::Within);
    if (line.end == std::string_view::npos) {
        blocked = text.size() - line.stop;
        return false;
    }
    pass_line(line);
    // The line feed is the last token read, as if it had been scanned.
    comment_end_mark_ = false;
    token_file_count_ = input_.open_file_count();
    area_.put(area_.mark(), '\n');
    area_.finish_token(area_.mark() + 1);
    last_char = '\n';
    last_token_class_ = '\n';
    return true;
}

void Tokenizer::pass_plain_lines() { pass_lines(LineStart::SkippedGroup); }

void Tokenizer::pass_ordinary_lines() {
    if (input_.open_file_count() > 1) return pass_lines(LineStart::Text);
    // The main source: each line's tokens go to the work file as a whole.
    std::string work_text;
    for (;;) {
        work_text.clear();
        const PlainLine line = scan_plain_line(input_.unread_text(), LineStart::Text, &work_text);
        if (line.end == std::string_view::npos) return;
        input_.pass_text(line.end + 1, line.inner_line_feeds + 1);
        work_.write_text(work_text);
    }
}

void Tokenizer::pass_lines(LineStart start) {
    for (;;) {
        const PlainLine line = scan_plain_line(input_.unread_text(), start);
        if (line.end == std::string_view::npos) return;
        pass_line(line);
        for (int i = 0; i < line.lines; ++i) work_.write_line_feed(input_.open_file_count());
    }
}

}  // namespace quorix::preprocessor
