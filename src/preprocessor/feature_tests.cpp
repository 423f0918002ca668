// The built-ins of today's C (--modern) that the expander replaces: the
// feature tests __has_attribute, __has_c_attribute, __has_builtin,
// __has_include and __has_include_next, each followed by its operand in
// parentheses and replaced by the decimal answer, and the _Pragma operator,
// which is removed with its parenthesised string literal.
//
// The operand is read through macro replacement, as the host compiler
// reads it.  An attribute is a name or a scoped name (gnu::packed); its
// answer is the one the host compiler gave for it, with a name written
// __name__ and the scope __gnu__ taken as name and gnu.  A header name is
// written as after #include, and is answered by the file search.  A
// malformed test is reported as a missing parenthesis of that macro and
// answers 0; the rest of its operand, up to its ")" or the end of the
// line, is dropped.
#include "preprocessor/internal/macro_expander.hpp"

namespace quorix::preprocessor {

namespace {

std::string_view builtin_name(Builtin which) {
    switch (which) {
        case Builtin::HasAttribute: return "__has_attribute";
        case Builtin::HasCAttribute: return "__has_c_attribute";
        case Builtin::HasBuiltin: return "__has_builtin";
        case Builtin::HasInclude: return "__has_include";
        case Builtin::HasIncludeNext: return "__has_include_next";
        case Builtin::Pragma: return "_Pragma";
        default: return "";
    }
}

// A name without its no-expand marks.
std::string plain_name(std::string_view text) {
    std::string name;
    for (char c : text)
        if (static_cast<unsigned char>(c) != NO_EXPAND_MARK) name.push_back(c);
    return name;
}

// __name__ is name.
std::string without_underscores(const std::string& name) {
    if (name.size() > 4 && name.starts_with("__") && name.ends_with("__")) return name.substr(2, name.size() - 4);
    return name;
}

}  // namespace

void MacroExpander::feature_test(Builtin which) {
    const std::string_view name = builtin_name(which);
    if (skip_expanded_blanks() != '(') {
        diag_.error(msg::MISSING_OPEN_PAREN, name);
        input_.unget_text(area_.token());
        input_.unget_text("0 ");
        return;
    }
    int cls = skip_expanded_blanks();
    std::int64_t answer = -1;
    switch (which) {
        case Builtin::HasAttribute: answer = attribute_answer(host_->attributes, cls); break;
        case Builtin::HasCAttribute: answer = attribute_answer(host_->c_attributes, cls); break;
        case Builtin::HasBuiltin:
            if (cls == TOKEN_IDENTIFIER) {
                answer = host_->builtins.answer(plain_name(area_.token()));
                cls = skip_expanded_blanks();
            }
            break;
        default: answer = header_answer(cls, which == Builtin::HasIncludeNext); break;
    }
    if (answer < 0 || cls != ')') {
        diag_.error(msg::MISSING_CLOSE_PAREN, name);
        if (!skip_to_close_paren(cls)) input_.unget_char('\n');
        answer = 0;
    }
    input_.unget_text(std::to_string(answer));
}

// An attribute name, or scope::name, from the token of class cls on; cls
// becomes the class of the token after it.  -1 when the operand is no name.
std::int64_t MacroExpander::attribute_answer(const FeatureAnswers& answers, int& cls) {
    if (cls != TOKEN_IDENTIFIER) return -1;
    const std::string first = plain_name(area_.token());
    cls = skip_expanded_blanks();
    if (cls != ':') return answers.answer(without_underscores(first));
    if (skip_expanded_blanks() != ':' || (cls = skip_expanded_blanks()) != TOKEN_IDENTIFIER) return -1;
    const std::string scope = first == "__gnu__" ? "gnu" : first;
    const std::string key = scope + "::" + without_underscores(plain_name(area_.token()));
    cls = skip_expanded_blanks();
    return answers.answer(key);
}

// "name" or <name> from the token of class cls on; cls becomes the class
// of the token after it.  -1 when the operand is neither.
std::int64_t MacroExpander::header_answer(int& cls, bool next) {
    std::string name;
    char delimiter;
    if (cls == '"') {
        const std::string_view text = area_.token();
        if (text.size() < 2 || text.back() != '"') return -1;
        name = text.substr(1, text.size() - 2);
        delimiter = '"';
    } else if (cls == '<') {
        for (;;) {
            const int c = input_.read_char_or_die();
            if (c == '>') break;
            if (c == '\n') {
                cls = '\n';
                return -1;
            }
            name.push_back(static_cast<char>(c));
        }
        delimiter = '<';
    } else {
        return -1;
    }
    const bool found = headers_ != nullptr && headers_->header_exists(name, delimiter, next);
    cls = skip_expanded_blanks();
    return found ? 1 : 0;
}

// _Pragma("...") is removed; without its parenthesis the word is dropped
// and what follows it is read on as it is.
void MacroExpander::pragma_operator() {
    if (skip_expanded_blanks() != '(') {
        input_.unget_text(area_.token());
        return;
    }
    int cls = skip_expanded_blanks();
    if (cls == '"') cls = skip_expanded_blanks();
    if (cls != ')') {
        diag_.error(msg::MISSING_CLOSE_PAREN, builtin_name(Builtin::Pragma));
        if (!skip_to_close_paren(cls)) input_.unget_char('\n');
    }
}

// Drops tokens, from the one of class cls on, up to the ")" that closes
// the group; false when the line ended first.
bool MacroExpander::skip_to_close_paren(int cls) {
    int depth = 0;
    for (;; cls = skip_expanded_blanks()) {
        if (cls == '\n') return false;
        if (cls == '(') ++depth;
        if (cls == ')' && depth-- == 0) return true;
    }
}

}  // namespace quorix::preprocessor
