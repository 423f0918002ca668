// Collecting the arguments of an invocation, and expanding them.  A blank,
// tab, form feed, vertical tab or line feed puts one blank into the
// argument's text, and the blanks and line feeds after it are passed over;
// a 0x1A byte is kept as it is, and trailing blank classes are dropped.
#include "preprocessor/internal/macro_arguments.hpp"

#include "preprocessor/internal/macro_expander.hpp"

namespace quorix::preprocessor {

namespace {

// Blank tokens that stand for one blank in an argument.
bool is_argument_blank(int cls) { return cls == ' ' || cls == '\t' || cls == '\f' || cls == '\v' || cls == '\n'; }

}  // namespace

MacroArguments::End MacroArguments::collect(int param_count, bool variadic) {
    if (!modern_) return collect_classic();
    cls_ = tok_.skip_blanks_and_newlines();
    if (cls_ == ')' && param_count == 0) return End::Closed;
    for (;;) {
        if (count_ == MAX_MACRO_ARGS) return End::TooMany;
        if (!collect_one(variadic && count_ == param_count - 1)) return End::InputEnded;
        if (cls_ != ',') return End::Closed;
        any_comma_ = true;
        cls_ = tok_.skip_blanks_and_newlines();
    }
}

MacroArguments::End MacroArguments::collect_classic() {
    cls_ = tok_.skip_blanks_and_newlines();
    while (cls_ != ')') {
        if (count_ == MAX_MACRO_ARGS) return End::TooMany;
        if (!collect_one()) return End::InputEnded;
        if (cls_ != ',') break;
        any_comma_ = true;
        cls_ = tok_.skip_blanks_and_newlines();
    }
    return End::Closed;
}

bool MacroArguments::collect_one(bool rest) {
    const int start = area_.mark();
    int depth = 0;
    for (;;) {
        if (cls_ == TOKEN_END) {
            unfinished_start_ = start;
            unfinished_end_ = area_.mark();
            return false;
        }
        if (depth == 0 && ((cls_ == ',' && !rest) || cls_ == ')')) break;
        if (cls_ == '(')
            ++depth;
        else if (cls_ == ')')
            --depth;
        if (is_argument_blank(cls_)) {
            area_.keep_byte(' ');
            cls_ = tok_.skip_blanks_and_newlines();
        } else {
            area_.extend_with_token();
            cls_ = tok_.next_token();
        }
    }
    area_.drop_trailing_blanks(start);
    start_[count_] = start;
    length_[count_] = area_.mark() - start;
    expanded_start_[count_] = -1;
    ++count_;
    area_.keep_byte(0);
    return true;
}

std::string_view MacroArguments::expanded(int index, int level) {
    if (expanded_start_[index] < 0) {
        input_.unget_char(0);
        input_.unget_text(text(index));
        const int start = area_.mark();
        while (expander_.next_expanded_token(level + 1) != TOKEN_END) area_.extend_with_token();
        expanded_start_[index] = start;
        expanded_length_[index] = area_.mark() - start;
        area_.keep_byte(0);
    }
    return area_.text(expanded_start_[index], expanded_start_[index] + expanded_length_[index]);
}

bool MacroArguments::has_tokens(int index, int level) {
    if (index >= count_) return false;
    for (char c : expanded(index, level))
        if (!is_blank_class(static_cast<unsigned char>(c))) return true;
    return false;
}

void MacroArguments::give_back() const {
    input_.unget_char(0);
    if (any_comma_) input_.unget_char(',');
    input_.unget_text(area_.text(unfinished_start_, unfinished_end_));
    for (int i = count_ - 1; i >= 0; --i) {
        input_.unget_char(',');
        input_.unget_text(text(i));
    }
}

}  // namespace quorix::preprocessor
