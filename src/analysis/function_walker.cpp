// The outer loop, the candidate test, the balanced group, the deciding
// character (with the attributes it passes over), the text before '{', the
// body and the resume rule.
#include "analysis/function_walker.hpp"

#include <array>
#include <string_view>

#include "common/byte_scan.hpp"

namespace quorix::analysis {

using platform::InputFile;

void FunctionWalker::walk(InputFile& in) {
    scanner_.line_counter = 1;
    brace_depth_ = 0;
    declared_static_ = false;
    declaration_line_ = 0;
    for (;;) {
        // Away from depth 0 no candidate starts and no declaration ends:
        // only braces, line feeds and comment lines count.
        if (brace_depth_ != 0) in.skip(find_first_of_bytes<'{', '}', '\n', '#'>(in.unread_text(), 0));
        const int c = in.get();
        if (c == InputFile::END) return;
        Scanner::count_line_and_brace(c, brace_depth_, scanner_.line_counter);
        if (is_identifier_start(c) && brace_depth_ == 0) {
            in.unget(c);
            if (!walk_candidate(in)) {
                on_cut_short();
                return;
            }
        } else if (c == '#') {
            if (!comment_line(in, WalkStage::Outer)) return;
        } else if (brace_depth_ == 0 && (c == ';' || c == '}')) {
            declared_static_ = false;  // the declaration has ended
            declaration_line_ = 0;
        }
    }
}

bool FunctionWalker::comment_line(InputFile& in, WalkStage stage) {
    if (!scanner_.read_comment_line(in)) return false;
    on_comment_line(stage);
    return true;
}

void FunctionWalker::resume(InputFile& in) {
    in.seek(resume_position_);
    scanner_.line_counter = resume_line_;
}

bool FunctionWalker::walk_candidate(InputFile& in) {
    scanner_.read_identifier(in);
    if (scanner_.identifier_buffer == "static") declared_static_ = true;
    if (declaration_line_ == 0) declaration_line_ = scanner_.line_counter;
    resume_position_ = in.tell();
    resume_line_ = scanner_.line_counter;
    if (scanner_.is_keyword() || !Scanner::next_is_open_paren(in)) {
        resume(in);
        return true;
    }
    candidate_name_ = scanner_.identifier_buffer;
    on_candidate();
    if (!read_group(in, WalkStage::Group)) return false;
    const int decider = find_deciding_char(in);
    if (decider == InputFile::END) return false;
    if (decider == ';' || decider == ',') {
        on_prototype();
    } else {
        on_definition();
        in.unget(decider);
        if (!read_header(in)) return false;
        brace_depth_ = 1;
        read_body(in);
        on_body_end();
    }
    resume(in);
    return true;
}

bool FunctionWalker::read_group(InputFile& in, WalkStage stage) {
    int depth = 0;
    do {
        const int c = in.get();
        if (c == InputFile::END) return false;
        if (c == '#') {
            if (!comment_line(in, stage)) return false;
            continue;
        }
        if (c == '\n')
            ++scanner_.line_counter;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        if (stage == WalkStage::Group)
            on_group_char(c, in);
        else
            on_deciding_char(c);
    } while (depth > 0);
    return true;
}

int FunctionWalker::find_deciding_char(InputFile& in) {
    for (;;) {
        const int c = in.get();
        if (c == InputFile::END) return InputFile::END;
        if (c == '#') {
            if (!comment_line(in, WalkStage::Deciding)) return InputFile::END;
            continue;
        }
        if (is_identifier_start(c)) {
            in.unget(c);
            const AttributeSkip skip = skip_attribute(in);
            if (skip == AttributeSkip::FileEnded) return InputFile::END;
            if (skip == AttributeSkip::Skipped) continue;
            in.get();  // c again: it decides
        }
        Scanner::count_line_and_brace(c, brace_depth_, scanner_.line_counter);
        on_deciding_char(c);
        if (c == '{' || is_identifier_start(c) || c == ';' || c == ',') return c;
    }
}

namespace {

// Compiler extensions that may stand between a declarator and its ';' and
// carry a parenthesized operand: attributes, assembler names and storage
// specifications.  Their letters never decide.
bool is_attribute_word(std::string_view word) {
    for (std::string_view w : {"__attribute__", "__attribute", "__asm__", "__asm", "asm", "__declspec"})
        if (word == w) return true;
    return false;
}

bool is_blank_or_line_feed(int c) { return c == ' ' || c == '\t' || c == '\n'; }

}  // namespace

FunctionWalker::AttributeSkip FunctionWalker::skip_attribute(InputFile& in) {
    const InputFile::Position start = in.tell();
    std::string word;
    int c;
    while (is_identifier_char(c = in.get()))
        if (word.size() < 16) word.push_back(static_cast<char>(c));
    while (is_blank_or_line_feed(c)) c = in.get();
    in.seek(start);
    if (!is_attribute_word(word) || c != '(') return AttributeSkip::NotAttribute;

    // Read again, this time counting lines and giving each character to the
    // hook: the word, the blanks, then the balanced group.
    while (is_identifier_char(c = in.get()) || is_blank_or_line_feed(c)) {
        if (c == '\n') ++scanner_.line_counter;
        on_deciding_char(c);
    }
    in.unget(c);
    return read_group(in, WalkStage::Deciding) ? AttributeSkip::Skipped : AttributeSkip::FileEnded;
}

bool FunctionWalker::read_header(InputFile& in) {
    for (;;) {
        const int c = in.get();
        if (c == InputFile::END) return false;
        if (c == '{') return true;
        if (c == '#') {
            if (!comment_line(in, WalkStage::Header)) return false;
            continue;
        }
        Scanner::count_line_and_brace(c, brace_depth_, scanner_.line_counter);
        on_header_char(c, in);
    }
}

namespace {

// The characters of a body that no pass looks at one by one: all but name
// and number characters, '#', braces and line feeds.
constexpr std::array<bool, 256> PLAIN_BODY_BYTES = [] {
    std::array<bool, 256> bytes{};
    for (int c = 0; c < 256; ++c) bytes[c] = !is_identifier_char(c) && c != '#' && c != '{' && c != '}' && c != '\n';
    return bytes;
}();

}  // namespace

void FunctionWalker::read_body(InputFile& in) {
    for (;;) {
        if (brace_depth_ != 0) {
            const std::string_view text = in.unread_text();
            size_t n = 0;
            while (n < text.size() && PLAIN_BODY_BYTES[static_cast<unsigned char>(text[n])]) ++n;
            if (n > 0) {
                in.skip(n);
                on_body_text(text.substr(0, n));
            }
        }
        const int c = in.get();
        if (c == InputFile::END || brace_depth_ == 0) return;
        Scanner::count_line_and_brace(c, brace_depth_, scanner_.line_counter);
        if (c == '#') {
            if (!comment_line(in, WalkStage::Body)) return;
            continue;
        }
        on_body_char(c, in);
    }
}

}  // namespace quorix::analysis
