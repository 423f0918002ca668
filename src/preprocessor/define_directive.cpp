// #define and #undef.  #define reads its line as raw tokens and builds the
// stored body in the text area as it goes: blank runs become one blank,
// parameter names become parameter references, "##" is removed with the
// blanks around it so that its operands run together, and "#" before a
// parameter becomes a stringized reference between double quotes.  The
// name, the parameter names and the body are kept in the text area until
// the macro has been defined.
//
// With --modern the last parameter may be variadic: "..." (named
// __VA_ARGS__ in the body) or a named one, "name...".  In the body of a
// variadic macro, __VA_OPT__(...) becomes a group between two marks, and
// the variable parameter after ", ##" takes the comma-drop flag.
#include <algorithm>
#include <array>
#include <optional>

#include "preprocessor/internal/file_session.hpp"

namespace quorix::preprocessor {

namespace {

constexpr std::string_view VA_ARGS_NAME = "__VA_ARGS__";
constexpr std::string_view VA_OPT_NAME = "__VA_OPT__";

// The bytes of a body's code that the fast path of a body takes: all of
// ASCII but '#', '/', the backslash, the quotes, the line feed and the
// bytes input never delivers ('/' is looked at on its own).
constexpr std::array<bool, 256> PLAIN_CODE_BYTES = [] {
    std::array<bool, 256> bytes{};
    for (int c = 1; c < 0x7F; ++c) bytes[c] = c != '#' && c != '/' && c != '\\' && c != '"' && c != '\'' && c != '\n';
    return bytes;
}();
bool is_plain_code_byte(int c) { return c >= 0 && c < 256 && PLAIN_CODE_BYTES[c]; }

// The rest of a #define line in raw text, as the fast path of a body takes
// it: up to the line feed that ends the line, spliced lines joined
// (splices counts them, raw_length is the length of the raw text before
// that line feed), as plain code: each comment one blank, a line comment
// ending it.  The code is the raw text itself where it holds no '/' and no
// backslash, else it is built in scratch.  None where anything needs the
// token reader's own rules: a byte input never delivers, a backslash that
// splices nothing, code that is not plain (a literal, a '#', a byte beyond
// ASCII), a comment that does not close on the line or holds an opener
// (which nests where comments nest), or no line feed at all.
std::optional<std::string_view> plain_line_rest(std::string_view raw, std::string& scratch, size_t& raw_length,
                                                int& splices) {
    // The line feed that ends the line: the first one no backslash splices.
    size_t end = raw.find('\n');
    while (end != std::string_view::npos && end > 0 && raw[end - 1] == '\\') end = raw.find('\n', end + 1);
    if (end == std::string_view::npos) return std::nullopt;
    raw_length = end;
    splices = 0;
    const std::string_view line = raw.substr(0, end);
    size_t i = 0;
    while (i < line.size() && PLAIN_CODE_BYTES[static_cast<unsigned char>(line[i])]) ++i;
    if (i == line.size()) return line;
    // The joined line, then its comments taken out in place.
    scratch.clear();
    for (size_t from = 0;;) {
        const size_t splice = line.find("\\\n", from);
        scratch.append(line, from, (splice == std::string_view::npos ? line.size() : splice) - from);
        if (splice == std::string_view::npos) break;
        ++splices;
        from = splice + 2;
    }
    size_t kept = 0;
    for (i = 0; i < scratch.size(); ++i) {
        const char c = scratch[i];
        if (c == '/' && i + 1 < scratch.size() && (scratch[i + 1] == '/' || scratch[i + 1] == '*')) {
            if (scratch[i + 1] == '/') break;
            const size_t close = scratch.find("*/", i + 2);
            if (close == std::string::npos || scratch.find("/*", i + 2) < close) return std::nullopt;
            // Inside a comment only a byte input never delivers matters.
            for (size_t j = i + 2; j < close; ++j)
                if (is_dropped_input_byte(static_cast<unsigned char>(scratch[j]))) return std::nullopt;
            scratch[kept++] = ' ';
            i = close + 1;
            continue;
        }
        if (c != '/' && !PLAIN_CODE_BYTES[static_cast<unsigned char>(c)]) return std::nullopt;
        scratch[kept++] = c;
    }
    // A line comment may hold anything but a byte input never delivers.
    for (size_t j = i; j < scratch.size(); ++j)
        if (is_dropped_input_byte(static_cast<unsigned char>(scratch[j]))) return std::nullopt;
    scratch.resize(kept);
    return std::string_view(scratch);
}

// The parameter names of a function-like macro, kept in the text area.
class ParameterList {
public:
    // -1 for an object-like macro.
    int count() const { return count_; }
    bool variadic() const { return variadic_; }
    // The index of the variable parameter, or -1.
    int variadic_index() const { return variadic_ ? count_ - 1 : -1; }

    // Reads the names after "(" through the ")" that ends the list.  False
    // when the list is malformed, or longer than MAX_DEFINABLE_PARAMS.
    // With modern, "..." may stand last, alone or right after a name.
    bool read(Tokenizer& tok, TextArea& area, bool modern) {
        count_ = 0;
        int cls;
        for (;;) {
            cls = tok.skip_blanks();
            if (modern && cls == '.') {
                if (!read_ellipsis(tok)) return false;
                add(VA_ARGS_NAME);
                variadic_ = true;
                cls = tok.skip_blanks();
                break;
            }
            if (cls != TOKEN_IDENTIFIER) break;
            add(area.token());
            area.keep_token();
            cls = tok.skip_blanks();
            if (modern && cls == '.') {
                if (!read_ellipsis(tok)) return false;
                variadic_ = true;
                cls = tok.skip_blanks();
                break;
            }
            if (cls != ',') break;
        }
        return cls == ')' && count_ <= MAX_DEFINABLE_PARAMS;
    }

    // The index of the parameter called name, or -1.
    int index_of(std::string_view name) const {
        for (int i = 0; i < std::min(count_, MAX_DEFINABLE_PARAMS); ++i)
            if (std::string_view(names_[i].data, names_[i].size) == name) return i;
        return -1;
    }

private:
    void add(std::string_view name) {
        if (count_ < MAX_DEFINABLE_PARAMS) names_[count_] = {name.data(), name.size()};
        ++count_;
    }
    // After a ".": the two more that make "...", with nothing between.
    static bool read_ellipsis(Tokenizer& tok) { return tok.next_token_or_die() == '.' && tok.next_token_or_die() == '.'; }

    // Set only as far as count_ goes: a list is made for every #define.
    struct Name {
        const char* data;
        size_t size;
    };
    Name names_[MAX_DEFINABLE_PARAMS];
    int count_ = -1;
    bool variadic_ = false;
};

// The stored body of one #define, built at the text area's mark from the
// tokens of the rest of the line.
class BodyBuilder {
public:
    BodyBuilder(Tokenizer& tok, InputReader& input, TextArea& area, WorkFileWriter& work, Diagnostics& diag,
                std::string_view name, const ParameterList& params, bool modern, std::string& scratch)
        : modern_(modern),
          scratch_(scratch),
          tok_(tok),
          input_(input),
          area_(area),
          work_(work),
          diag_(diag),
          name_(name),
          params_(params),
          start_(area.mark()),
          end_(start_) {}

    // Reads the body from the token of class cls, its first, to the line
    // feed, which is left to be read again.
    std::string_view read(int cls) {
        if (read_plain_rest(cls)) return area_.text(start_, end_);
        while (cls != '\n') {
            if (cls == '#') {
                cls = hash();
                continue;
            }
            if (cls == TOKEN_IDENTIFIER) {
                if (const int index = params_.index_of(area_.token()); index >= 0) {
                    cls = parameter(index);
                    continue;
                }
                if (params_.variadic() && va_opt_depth_ < 0 && area_.token() == VA_OPT_NAME) {
                    cls = open_va_opt();
                    continue;
                }
            }
            if (va_opt_depth_ >= 0 && (cls == '(' || cls == ')')) {
                if (cls == ')' && va_opt_depth_ == 0) {
                    cls = close_va_opt();
                    continue;
                }
                va_opt_depth_ += cls == '(' ? 1 : -1;
            }
            if (is_blank_class(cls)) {
                area_.keep_byte(' ');
                cls = tok_.skip_blanks();
                continue;
            }
            cls = other_token();
        }
        // The line feed is read again by the directive loop, which writes it.
        input_.unget_char('\n');
        if (stringize_)
            diag_.warning(msg::NO_PARAM_AFTER_HASH, name_);
        else if (paste_)
            diag_.warning(msg::ENDS_WITH_PASTE, name_);
        return area_.text(start_, end_);
    }

private:
    // The fast path of a body that is all names, numbers, blanks, comments
    // and plain single characters.  When the token of class cls is one of
    // those, and so is the rest of its line in the file's text, nothing of
    // it pushed back (plain_line_rest tells what may stand there), the
    // body is built from that text in one pass, as reading it token by
    // token would build it: the same body, the same line feeds of spliced
    // lines in the work file, the same line count, and the line feed left
    // to be read.  False, with nothing read, where the rest must be read
    // token by token.
    bool read_plain_rest(int cls) {
        if (cls != TOKEN_IDENTIFIER && cls != TOKEN_NUMBER && !is_plain_code_byte(cls)) return false;
        input_.return_pushed_char();
        size_t raw_length = 0;
        int splices = 0;
        const std::optional<std::string_view> plain = plain_line_rest(input_.unread_text(), scratch_, raw_length, splices);
        if (!plain) return false;
        const std::string_view rest = *plain;
        // Room for the whole line, as the tokens read one by one need.
        if (rest.size() + PLAIN_REST_MARGIN >= static_cast<size_t>(area_.pushback_level() - area_.mark())) return false;
        if (params_.variadic() && (area_.token() == VA_OPT_NAME || rest.find(VA_OPT_NAME) != std::string_view::npos))
            return false;

        input_.pass_text(raw_length, splices);
        for (int i = 0; i < splices; ++i) work_.write_line_feed(input_.open_file_count());
        if (cls == TOKEN_IDENTIFIER)
            plain_name(area_.token(), true);
        else
            keep_token();
        for (size_t i = 0; i < rest.size();) {
            const unsigned char c = static_cast<unsigned char>(rest[i]);
            size_t j = i + 1;
            if (is_blank_class(c)) {
                while (j < rest.size() && is_blank_class(static_cast<unsigned char>(rest[j]))) ++j;
                area_.keep_byte(' ');
            } else if (is_letter(c) || c == '_') {
                while (j < rest.size() && is_identifier_char(static_cast<unsigned char>(rest[j]))) ++j;
                plain_name(rest.substr(i, j - i), false);
            } else {
                if (is_digit(c)) j = number_end(rest, i);
                area_.keep_text(rest.substr(i, j - i));
                end_ = area_.mark();
            }
            i = j;
        }
        return true;
    }
    static constexpr size_t PLAIN_REST_MARGIN = 16;

    // A name of the plain rest: a parameter reference, or the name itself;
    // current: the name is the current token, whose text is at the mark.
    void plain_name(std::string_view name, bool current) {
        if (const int index = params_.index_of(name); index >= 0) {
            keep_reference(0, static_cast<unsigned char>('0' + index));
            end_ = area_.mark();
        } else if (current) {
            keep_token();
        } else {
            area_.keep_text(name);
            end_ = area_.mark();
        }
    }

    // The end of the number that starts at i: letters, digits, '_' and '.',
    // and a sign right after an 'e' or 'E' (with --modern also 'p' or 'P'),
    // as the tokenizer reads a number.
    size_t number_end(std::string_view text, size_t i) const {
        for (++i; i < text.size();) {
            const unsigned char c = static_cast<unsigned char>(text[i]);
            if (!is_identifier_char(c) && c != '.') break;
            ++i;
            if ((c == 'e' || c == 'E' || (modern_ && (c == 'p' || c == 'P'))) && i < text.size() &&
                (text[i] == '+' || text[i] == '-'))
                ++i;
        }
        return i;
    }

    // A "#" still waiting for its parameter has none: the warning, once.
    void settle_stringize() {
        if (stringize_) diag_.warning(msg::NO_PARAM_AFTER_HASH, name_);
        stringize_ = false;
    }

    // "#" or "##"; returns the next token's class.
    int hash() {
        settle_stringize();
        int c = input_.read_char_or_die();
        if (c == '#') return paste();
        input_.unget_char(c);
        keep_token();
        // In a function-like macro "#" stringizes the parameter that must
        // follow; in an object-like one it is an ordinary token.
        if (params_.count() >= 0)
            stringize_ = true;
        else
            paste_ = false;
        return tok_.next_token_or_die();
    }

    // "##": it and the blanks before and after it are dropped, so that the
    // right operand is stored right after the left one.
    int paste() {
        paste_ = true;
        if (end_ == start_) diag_.warning(msg::STARTS_WITH_PASTE, name_);
        area_.release_to(end_);
        int c;
        do c = input_.read_char_or_die();
        while (is_blank_class(c));
        input_.unget_char(c);
        return tok_.next_token_or_die();
    }

    // A parameter name: stored as a parameter reference.
    int parameter(int index) {
        const unsigned char position = static_cast<unsigned char>('0' + index);
        if (stringize_) {
            // Between double quotes, the first in place of the "#".
            area_.drop_trailing_blanks(start_);
            area_.replace_last_kept('"');
            keep_reference(PARAM_STRINGIZE, position);
            area_.keep_byte('"');
        } else {
            // The right operand of "##" is pasted raw, and so is a reference
            // that stands right before it as the left operand.
            const int p = area_.mark();
            if (paste_) mark_left_operand_raw();
            unsigned char flags = paste_ ? PARAM_RAW : 0;
            // ", ## __VA_ARGS__": the comma goes when the variable part is
            // missing.
            if (paste_ && index == params_.variadic_index() && p > start_ && area_.byte(p - 1) == ',')
                flags |= PARAM_COMMA_DROP;
            keep_reference(flags, position);
        }
        stringize_ = false;
        paste_ = false;
        end_ = area_.mark();
        return tok_.next_token_or_die();
    }

    void keep_reference(unsigned char flags, unsigned char position) { keep_mark(PARAM_FLAG_BASE | flags, position); }
    void keep_mark(unsigned char flag_byte, unsigned char position) {
        area_.keep_byte(PARAM_MARK);
        area_.keep_byte(flag_byte);
        area_.keep_byte(position);
    }

    // A parameter reference that ends the body so far is the left operand
    // of the "##" just read: it is pasted raw.  (The marks of a __VA_OPT__
    // group are no operand.)
    void mark_left_operand_raw() {
        const int p = area_.mark();
        if (p - 3 >= start_ && area_.byte(p - 3) == PARAM_MARK && area_.byte(p - 2) < VA_OPT_OPEN)
            area_.put(p - 2, area_.byte(p - 2) | PARAM_RAW);
    }

    // __VA_OPT__ in a variadic macro: the "(" after it opens the group.
    // Without one the word is ordinary text.
    int open_va_opt() {
        settle_stringize();
        const int word = area_.mark();
        const int end_before = end_;
        keep_token();
        int cls = tok_.next_token_or_die();
        if (is_blank_class(cls)) {
            area_.keep_byte(' ');
            cls = tok_.skip_blanks();
        }
        if (cls != '(') {
            paste_ = false;
            return cls;
        }
        area_.release_to(word);
        end_ = end_before;
        if (paste_) mark_left_operand_raw();
        keep_mark(VA_OPT_OPEN, static_cast<unsigned char>('0' + params_.variadic_index()));
        end_ = area_.mark();
        va_opt_depth_ = 0;
        return tok_.next_token_or_die();
    }

    // The ")" that closes the group: the blanks before it are dropped.
    int close_va_opt() {
        settle_stringize();
        paste_ = false;
        area_.release_to(end_);
        keep_mark(VA_OPT_CLOSE, static_cast<unsigned char>('0' + params_.variadic_index()));
        end_ = area_.mark();
        va_opt_depth_ = -1;
        return tok_.next_token_or_die();
    }

    // Any other token is stored as it is.
    int other_token() {
        settle_stringize();
        paste_ = false;
        keep_token();
        return tok_.next_token_or_die();
    }

    void keep_token() {
        area_.extend_with_token();
        end_ = area_.mark();
    }

    const bool modern_;
    std::string& scratch_;  // the plain rest of the line
    Tokenizer& tok_;
    InputReader& input_;
    TextArea& area_;
    WorkFileWriter& work_;
    Diagnostics& diag_;
    const std::string_view name_;
    const ParameterList& params_;
    const int start_;
    int end_;                // after the last non-blank token stored
    bool stringize_ = false;  // a "#" waits for its parameter
    bool paste_ = false;      // a "##" waits for its right operand
    int va_opt_depth_ = -1;   // parentheses open inside a __VA_OPT__ group, -1 outside one
};

}  // namespace

void FileSession::handle_define() {
    if (tok_.skip_blanks() != TOKEN_IDENTIFIER) {
        diag_.error(msg::DEFINE_NO_NAME);
        tok_.finish_directive();
        return;
    }
    KeptText definition(area_);
    const std::string_view name = area_.token();
    area_.keep_token();

    ParameterList params;
    int cls = tok_.next_token_or_die();
    if (cls == '(') {
        if (!params.read(tok_, area_, modern_)) {
            diag_.error(msg::DEFINE_BAD_PARAMS);
            tok_.finish_directive();
            return;
        }
        cls = ' ';
    }
    if (is_blank_class(cls)) cls = tok_.skip_blanks();

    BodyBuilder body(tok_, input_, area_, work_, diag_, name, params, modern_, body_scratch_);
    const std::string_view text = body.read(cls);
    macros_.define_macro(name, text, params.count(), params.variadic());
    if (macro_facts_ != nullptr) {
        const bool in_main = source_started_ && files_.open_file_count() == 1;
        macro_facts_->define(name, main_source_line(), params.count() >= 0, text, in_main);
    }
}

void FileSession::handle_undef() {
    if (tok_.skip_blanks() == TOKEN_IDENTIFIER) {
        if (MacroEntry* e = macros_.find_enabled_macro(area_.token())) e->flags &= static_cast<std::uint8_t>(~MACRO_ENABLED);
        if (macro_facts_ != nullptr) macro_facts_->undefine(area_.token(), main_source_line());
    } else {
        diag_.error(msg::UNDEF_NO_NAME);
    }
    tok_.finish_directive();
}

}  // namespace quorix::preprocessor
