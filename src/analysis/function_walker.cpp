// The outer loop, the candidate test, the balanced group, the deciding
// character (with the attributes it passes over), the text before '{', the
// body and the resume rule.
#include "analysis/function_walker.hpp"

#include <array>
#include <string_view>

#include "common/byte_scan.hpp"

namespace quorix::analysis {

using platform::InputFile;

namespace {

// Compiler extensions that may stand between a declarator and its ';' and
// carry a parenthesized operand: attributes, assembler names and storage
// specifications.  Their letters never decide.
bool is_attribute_word(std::string_view word) {
    // The whole word must match, so a longer name that merely begins with asm, such as asm_init,
    // is no attribute word.
    for (std::string_view w : {"__attribute__", "__attribute", "__asm__", "__asm", "asm", "__declspec"})
        if (word == w) return true;
    return false;
}

bool is_blank_or_line_feed(int c) { return c == ' ' || c == '\t' || c == '\n'; }

// Passes over blanks and line feeds, counting the line feeds; the first
// other character is read.
int next_past_blanks(InputFile& in, int& lines) {
    int c;
    // The character that stops the loop has been read, so callers put it back or seek. Line feeds
    // go only into the caller's count, which reaches the scanner's line counter only when the
    // caller keeps what was read; a caller that seeks back drops it.
    while (is_blank_or_line_feed(c = in.get()))
        if (c == '\n') ++lines;
    return c;
}

}  // namespace

// Position-dependent state is set back first, so one walker can take several files in turn; the
// macro facts stay as they were set.
void FunctionWalker::walk(InputFile& in) {
    scanner_.line_counter = 1;
    brace_depth_ = 0;
    in_members_ = false;
    last_outer_ = 0;
    paren_after_type_ = false;
    end_declaration();
    for (;;) {
        // Away from depth 0 no candidate starts and no declaration ends:
        // only braces, line feeds and comment lines count (and, with
        // --modern, the members of a struct or union body).
        if (brace_depth_ != 0 && !in_members_)
            in.skip(find_first_of_bytes<'{', '}', '\n', '#'>(in.unread_text(), 0));
        const int c = in.get();
        if (c == InputFile::END) return;
        // Kept because the count below changes the depth: a '}' that closes a block at depth 0 has
        // depth_before 1 and brace_depth_ 0, a '{' that opens one has 0 and 1. Testing both values
        // lets outer_ see both braces.
        const int depth_before = brace_depth_;
        Scanner::count_line_and_brace(c, brace_depth_, scanner_.line_counter);
        // The closing brace of the member body has just been counted. The members are collected
        // here, and with in_members_ off the same '}' goes on to outer_ and the tests below.
        if (in_members_ && brace_depth_ == 0) {
            in_members_ = false;
            members_.take(member_names_);
        }
        // A '#' is left to the comment branch below, so comment text in a member body is not taken
        // for members.
        if (in_members_ && c != '#') {
            member_step(c, in);
            continue;
        }
        // outer_.character is called for what it records as well as for its answer, so it must
        // stand before the depth test: only a '{' that has just led to depth 1 can open a member
        // body. Identifier starts are left out because words reach outer_ whole, through
        // note_declaration_word.
        if (modern_ && (depth_before == 0 || brace_depth_ == 0) && !is_identifier_start(c) && c != '#' &&
            outer_.character(c, declared_static_) && brace_depth_ == 1)
            in_members_ = true;
        // Taken before the update below, so it tells about the character before c. In int
        // (name)(int x) the '(' sets paren_after_type_, and at the 'n' this copy is true while the
        // member itself goes back to false.
        const bool after_type_paren = paren_after_type_;
        if (modern_ && brace_depth_ == 0 && !is_blank_or_line_feed(c) && c != '#') {
            paren_after_type_ = c == '(' && (is_identifier_char(last_outer_) || last_outer_ == '*');
            last_outer_ = c;
        }
        if (is_identifier_start(c) && brace_depth_ == 0) {
            in.unget(c);
            if (!walk_candidate(in, after_type_paren)) {
                on_cut_short();
                return;
            }
        } else if (c == '#') {
            // A file that ends in such a line ends the walk without on_cut_short, which is for a
            // candidate that was cut off.
            if (!comment_line(in, WalkStage::Outer)) return;
        } else if (brace_depth_ == 0 && (c == ';' || (c == '}' && !modern_))) {
            // With --modern a '}' does not end the declaration here, since a definition's closing
            // brace is read within walk_candidate and a '}' met here closes some other block.
            end_declaration();  // the declaration has ended
        } else if (brace_depth_ == 0 && c == '}') {
            // A struct body or an initializer: the declaration goes on.
            declared_static_ = false;
        } else if (brace_depth_ == 0 && c == '=' && modern_) {
            in_initializer_ = true;
        }
    }
}

bool FunctionWalker::comment_line(InputFile& in, WalkStage stage) {
    if (!scanner_.read_comment_line(in)) return false;
    on_comment_line(stage);
    return true;
}

// Position and line go back together; with the position alone, the line feeds read again would be
// counted twice.
void FunctionWalker::resume(InputFile& in) {
    in.seek(resume_position_);
    scanner_.line_counter = resume_line_;
}

// Returns false only when the file ended too early; a word that proves to be no candidate still
// returns true, and the outer loop goes on.
bool FunctionWalker::walk_candidate(InputFile& in, bool after_type_paren) {
    scanner_.read_identifier(in);
    // Must come before static and the line are noted: it may clear the declaration's state, and
    // the word that ends the initializer already belongs to the next declaration.
    if (modern_) end_initializer_at_storage_class();
    if (scanner_.identifier_buffer == "static") declared_static_ = true;
    if (declaration_line_ == 0) declaration_line_ = scanner_.line_counter;
    resume_position_ = in.tell();
    resume_line_ = scanner_.line_counter;
    if (modern_) {
        // Must run before starts_candidate, which relies on the typedef and type flags set here.
        note_declaration_word(resume_line_);
        // An attribute before the declarator, or a function-like macro:
        // its group holds no candidate and starts no initializer.
        const std::string& word = scanner_.identifier_buffer;
        // The macro needs group_follows because starts_candidate refuses function-like macros. The
        // group is read here and not by the outer loop, so outer_ is given an empty pair of
        // parentheses in its place.
        if ((is_attribute_word(word) && starts_candidate(in)) || (is_function_like_macro(word) && group_follows(in))) {
            outer_.character('(', declared_static_);
            outer_.character(')', declared_static_);
            return read_group(in, WalkStage::Deciding);
        }
    }
    if (scanner_.is_keyword() ||
        !(starts_candidate(in) || (after_type_paren && starts_parenthesized_candidate(in)))) {
        // The tests above may have read blanks, so the walk goes back to just after the name.
        resume(in);
        return true;
    }
    if (modern_) outer_.candidate();
    candidate_name_ = scanner_.identifier_buffer;
    candidate_spelling_ = scanner_.spelling();
    on_candidate();
    if (modern_) group_text_.clear();
    if (!read_group(in, WalkStage::Group)) return false;
    // Noted before the search for the deciding character, which may read attributes and further
    // lines that the --modern walk has to meet again.
    group_end_ = in.tell();
    group_end_line_ = scanner_.line_counter;
    const int decider = find_deciding_char(in);
    if (decider == InputFile::END) return false;
    const CandidateVerdict verdict = judge(in, decider);
    if (verdict == CandidateVerdict::NotFunction) {
        on_not_function();
    } else if (verdict == CandidateVerdict::Prototype) {
        on_prototype();
    } else if (!walk_definition(in, decider)) {
        return false;
    } else if (modern_) {
        // The walk goes on after the body.
        end_declaration();
        // The body did not pass through the outer loop, so last_outer_ still holds the first
        // letter of the name. Left so, a '(' after the body would seem to follow a word.
        last_outer_ = '}';
        outer_.end_of_definition();
        return true;
    }
    if (modern_) {
        // On after the parameter list: what follows it may still hold
        // another declarator (int f(int), g(void);) or the declaration the
        // candidate stood before.
        in.seek(group_end_);
        // In static int f(int), g(void); the ',' makes f a prototype, the walk goes on at that ','
        // and g becomes a candidate of its own. No ';' has come between, so g still counts as
        // static.
        scanner_.line_counter = group_end_line_;
        return true;
    }
    resume(in);
    return true;
}

bool FunctionWalker::walk_definition(InputFile& in, int decider) {
    on_definition();
    // The deciding character is put back because read_header must see it: it is either the '{'
    // itself or the first letter of the text before it.
    in.unget(decider);
    if (!read_header(in)) return false;
    // Set, not incremented: when '{' was the deciding character, the search has already counted
    // it, while a '{' that read_header finds after old-style parameters is not counted. Both ways
    // read_body starts at depth 1.
    brace_depth_ = 1;
    read_body(in);
    on_body_end();
    return true;
}

void FunctionWalker::member_step(int c, InputFile& in) {
    if (is_identifier_start(c)) {
        in.unget(c);
        scanner_.read_identifier(in);
        members_.word(scanner_.identifier_buffer, scanner_.line_counter, scanner_.is_keyword());
    } else if (is_digit(c)) {
        // A number is passed over whole, so that letters within it, as in 0x1F, are not taken for
        // a member's name.
        Scanner::skip_number(in);
    } else {
        members_.character(c);
    }
}

std::vector<DeclaredName> FunctionWalker::take_declared_names() {
    std::vector<DeclaredName> names = outer_.take();
    for (DeclaredName& d : member_names_) names.push_back(std::move(d));
    // The moved-from entries are dropped, so a second call does not return them as nameless
    // members.
    member_names_.clear();
    return names;
}

void FunctionWalker::end_initializer_at_storage_class() {
    const std::string& word = scanner_.identifier_buffer;
    if (in_initializer_ && (word == "static" || word == "extern" || word == "typedef")) {
        end_declaration();
        outer_.end_of_definition();
    }
}

// The list holds keywords that leave the type open. So const gives false, a type keyword such as
// int gives true, and a word like u32 gives false because it is no keyword.
bool FunctionWalker::types_declaration(std::string_view word) const {
    for (std::string_view w : {"static", "extern", "inline", "__inline", "__inline__", "register", "auto",
                               "_Thread_local", "const", "volatile", "restrict", "__restrict", "_Noreturn",
                               "__extension__", "typedef", "__restrict__", "__const", "__volatile__",
                               "_Atomic", "_Alignas", "__attribute__", "__attribute", "__declspec"})
        if (word == w) return false;
    return scanner_.is_keyword(word);
}

void FunctionWalker::note_declaration_word(int line) {
    const std::string& word = scanner_.identifier_buffer;
    // Saved before the word itself can set the flag. In int HANDLER(name)(int x) it is true at
    // HANDLER, which may then be a candidate; in u32 (get)(void) it is false at u32, so the look
    // ahead leaves the candidate to get.
    typed_before_word_ = declaration_typed_;
    if (types_declaration(word)) declaration_typed_ = true;
    outer_.word(word, line, scanner_.is_keyword());
    if (word == "typedef") declared_typedef_ = true;
    if (facts_ != nullptr && facts_->makes_static(word, line)) declared_static_ = true;
}

// The answer depends on the current line, as a macro may be defined for only part of the source.
// Without macro facts no word is one.
bool FunctionWalker::is_function_like_macro(std::string_view word) const {
    return facts_ != nullptr && facts_->is_function_like(word, scanner_.line_counter);
}

bool FunctionWalker::starts_candidate(InputFile& in) {
    if (!modern_) return Scanner::next_is_open_paren(in);
    if (declared_typedef_ || in_initializer_ || is_function_like_macro(scanner_.identifier_buffer)) return false;
    // Blanks and line feeds may come before the '('; the lines are counted.
    int lines = 0;
    const int c = next_past_blanks(in, lines);
    in.unget(c);
    // On false, blanks may have been read and their lines not counted, so the caller has to seek
    // back. On true the '(' is the next character and the lines are counted.
    if (c != '(' || (!typed_before_word_ && parenthesized_name_ahead(in))) return false;
    scanner_.line_counter += lines;
    return true;
}

bool FunctionWalker::group_follows(InputFile& in) {
    const InputFile::Position start = in.tell();
    int lines = 0;
    const int c = next_past_blanks(in, lines);
    in.unget(c);
    if (c != '(') {
        // Unlike starts_candidate, this puts the position back itself when no group follows.
        in.seek(start);
        return false;
    }
    scanner_.line_counter += lines;
    return true;
}

// A pure look ahead: the position is restored in every case and the lines counted on the way are
// thrown away.
bool FunctionWalker::parenthesized_name_ahead(InputFile& in) {
    const InputFile::Position start = in.tell();
    int lines = 0;
    int c = in.get();  // the '('
    c = next_past_blanks(in, lines);
    std::string word;
    while (is_identifier_char(c)) {
        word.push_back(static_cast<char>(c));
        c = in.get();
    }
    if (is_blank_or_line_feed(c)) c = next_past_blanks(in, lines);
    const bool closed = c == ')';
    if (closed) c = next_past_blanks(in, lines);
    in.seek(start);
    // For (get)(void) the word is get, ')' closes it and '(' follows, so the answer is true. For
    // (int x)(y) the character after int is x, not ')', so it is false; an empty pair or a number
    // in parentheses fails as well.
    return closed && c == '(' && !word.empty() && !is_digit(static_cast<unsigned char>(word[0])) &&
           !scanner_.is_keyword(word);
}

bool FunctionWalker::starts_parenthesized_candidate(InputFile& in) {
    if (declared_typedef_ || in_initializer_) return false;
    const InputFile::Position start = in.tell();
    int lines = 0;
    if (next_past_blanks(in, lines) == ')') {
        const int c = next_past_blanks(in, lines);
        in.unget(c);
        if (c == '(') {
            // The outer loop gave outer_ the '(' before the name but will not meet this ')', so it
            // is passed on here to keep the pair balanced.
            outer_.character(')', declared_static_);
            scanner_.line_counter += lines;
            return true;
        }
    }
    in.seek(start);
    return false;
}

CandidateVerdict FunctionWalker::judge(InputFile& in, int decider) {
    if (decider == ';' || decider == ',' || (modern_ && decider == '=')) return CandidateVerdict::Prototype;
    // Without --modern a deciding letter is enough for a definition, as in old-style int f(a) int
    // a; {. With --modern only '{' settles it at once, and a letter goes to the look ahead.
    if (!modern_ || decider == '{') return CandidateVerdict::Definition;
    LookaheadRules rules;
    rules.is_keyword = [this](std::string_view w) { return scanner_.is_keyword(w); };
    rules.is_attribute = [this](std::string_view w) { return is_attribute_word(w) || is_function_like_macro(w); };
    // group_text_ holds the group with its parentheses but without its comment lines.
    rules.parameter_names = old_style_parameters(group_text_, rules.is_keyword);
    rules.group_may_be_parameters = may_be_parameter_list(group_text_);
    rules.group_declares = declares_parameters(group_text_, rules.is_keyword);
    return judge_candidate(in, decider, rules);
}

// The next character must be '('. The depth is tested after each character, and after a comment
// line too, so anything else in first place would end the loop at once with depth 0.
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
        if (stage == WalkStage::Group) {
            if (modern_) group_text_.push_back(static_cast<char>(c));
            const InputFile::Position after_c = in.tell();
            // A hook must not read past a parenthesis, because depth is counted only from the
            // characters read by this loop.
            on_group_char(c, in);
            // A hook may read on past c (a whole name): the judge still
            // sees the group's text as it stands.
            if (modern_ && in.tell() > after_c) group_text_.append(in.text().substr(after_c, in.tell() - after_c));
        } else
            on_deciding_char(c);
    } while (depth > 0);
    return true;
}

// The character returned has been read, so the position is just after it; walk_definition puts it
// back.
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
            // skip_attribute went back to the start of the word, so the letter is read once more
            // to stand behind it like any other deciding character.
            in.get();  // c again: it decides
        }
        if (modern_ && c == '(') {
            // A group after the parameter list: of a declarator that
            // returns a function pointer, or of an attribute.
            in.unget(c);
            // In int (*pick(int a))(int b, int c); the group after pick's own is read whole.
            // Otherwise the 'i' of int b would decide, instead of the ';'.
            if (!read_group(in, WalkStage::Deciding)) return InputFile::END;
            continue;
        }
        Scanner::count_line_and_brace(c, brace_depth_, scanner_.line_counter);
        on_deciding_char(c);
        if (c == '{' || is_identifier_start(c) || c == ';' || c == ',' || (modern_ && c == '=')) return c;
    }
}

FunctionWalker::AttributeSkip FunctionWalker::skip_attribute(InputFile& in) {
    const InputFile::Position start = in.tell();
    std::string word;
    int c;
    // The longest attribute word has 13 characters, so a word cut at 16 can match none of them.
    // Macro names may be longer, hence the larger limit with --modern.
    const size_t kept = modern_ ? 256 : 16;
    while (is_identifier_char(c = in.get()))
        if (word.size() < kept) word.push_back(static_cast<char>(c));
    while (is_blank_or_line_feed(c)) c = in.get();
    // Going back before the test means that a word that is no attribute leaves the position and
    // the line count untouched.
    in.seek(start);
    if (!(is_attribute_word(word) || (modern_ && is_function_like_macro(word))) || c != '(')
        return AttributeSkip::NotAttribute;

    // Read again, this time counting lines and giving each character to the
    // hook: the word, the blanks, then the balanced group.
    while (is_identifier_char(c = in.get()) || is_blank_or_line_feed(c)) {
        if (c == '\n') ++scanner_.line_counter;
        on_deciding_char(c);
    }
    // The first reading found a '(' after the word and its blanks, so this is that '(', put back
    // because read_group begins with it.
    in.unget(c);
    return read_group(in, WalkStage::Deciding) ? AttributeSkip::Skipped : AttributeSkip::FileEnded;
}

bool FunctionWalker::read_header(InputFile& in) {
    for (;;) {
        const int c = in.get();
        if (c == InputFile::END) return false;
        // The '{' is read but not counted; walk_definition sets the depth.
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
    // For example ';', '(' and blanks are plain, while letters, digits and '_' are not, as hooks
    // get names and numbers one character at a time.
    for (int c = 0; c < 256; ++c) bytes[c] = !is_identifier_char(c) && c != '#' && c != '{' && c != '}' && c != '\n';
    return bytes;
}();

}  // namespace

void FunctionWalker::read_body(InputFile& in) {
    for (;;) {
        // At depth 0 the closing brace has been read, and the text behind it must not go to
        // on_body_text.
        if (brace_depth_ != 0) {
            const std::string_view text = in.unread_text();
            size_t n = 0;
            while (n < text.size() && PLAIN_BODY_BYTES[static_cast<unsigned char>(text[n])]) ++n;
            if (n > 0) {
                // Skipped before the hook is called, so a hook that looks at the position finds it
                // after the run.
                in.skip(n);
                on_body_text(text.substr(0, n));
            }
        }
        const int c = in.get();
        if (c == InputFile::END) return;
        // The end is noticed one character late: the closing brace brings the depth to 0 and goes
        // to on_body_char, and only the next round stops.
        if (brace_depth_ == 0) {
            // The character after the closing brace stays for the walk.
            in.unget(c);
            return;
        }
        // Counted before the hook runs, so at the closing brace a hook sees brace_depth() as 0.
        Scanner::count_line_and_brace(c, brace_depth_, scanner_.line_counter);
        if (c == '#') {
            // A file that ends in the body is not cut short: walk_definition still calls
            // on_body_end and returns true.
            if (!comment_line(in, WalkStage::Body)) return;
            continue;
        }
        on_body_char(c, in);
    }
}

}  // namespace quorix::analysis
