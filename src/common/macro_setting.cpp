/*
 * Parses macro settings by moving one position through the text: each helper takes what it
 * recognizes at that position and leaves it just behind. The two parse functions accept a text
 * only when it is used up to the end or, for a define, when '=' comes next. directive_text turns
 * the result back into the form a directive line needs.
 */
#include "common/macro_setting.hpp"

#include "common/char_class.hpp"

namespace quorix {

namespace {

bool blank(char c) { return c == ' ' || c == '\t'; }

// The identifier at pos, which moves past it; empty when there is none.
std::string_view take_identifier(std::string_view text, size_t& pos) {
    size_t start = pos;
    if (pos >= text.size() || !is_identifier_start(text[pos])) return {};
    while (pos < text.size() && is_identifier_char(text[pos])) ++pos;
    return text.substr(start, pos - start);
}

void skip_blanks(std::string_view text, size_t& pos) {
    while (pos < text.size() && blank(text[pos])) ++pos;
}

// The parameter list from the '(' at pos to its ')'; false when malformed.
// A name used twice is malformed, as in a #define.
bool take_parameters(std::string_view text, size_t& pos, std::vector<std::string>& out) {
    // The caller has already seen the '(', so it is skipped unchecked. On success pos stands just
    // behind the ')'.
    ++pos;  // '('
    skip_blanks(text, pos);
    // "()" is a valid empty list. It is tested only here, so "(a,)" fails in the loop for want of
    // a name.
    if (pos < text.size() && text[pos] == ')') {
        ++pos;
        return true;
    }
    for (;;) {
        skip_blanks(text, pos);
        std::string parameter;
        if (text.substr(pos, 3) == "...") {
            parameter = "...";
            pos += 3;
        } else {
            std::string_view name = take_identifier(text, pos);
            if (name.empty()) return false;
            parameter = name;
            if (text.substr(pos, 3) == "...") {
                parameter += "...";
                pos += 3;
            }
        }
        for (const std::string& earlier : out)
            if (earlier == parameter) return false;
        out.push_back(parameter);
        skip_blanks(text, pos);
        if (pos >= text.size()) return false;
        char c = text[pos++];
        if (c == ')') return true;
        // Nothing may follow a variadic parameter.
        if (c != ',' || parameter.ends_with("...")) return false;
    }
}

}  // namespace

std::string MacroSetting::directive_text() const {
    std::string text = name;
    if (kind == Kind::Undefine) return text;
    if (function_like) {
        text += '(';
        for (size_t i = 0; i < parameters.size(); ++i) {
            if (i > 0) text += ',';
            text += parameters[i];
        }
        text += ')';
    }
    // With an empty value no blank is added: "A=" yields "A", while plain "A" yields "A 1".
    if (!value.empty()) text += ' ' + value;
    return text;
}

std::optional<MacroSetting> parse_define(std::string_view text) {
    if (text.find_first_of("\r\n") != std::string_view::npos) return std::nullopt;
    MacroSetting setting;
    size_t pos = 0;
    setting.name = take_identifier(text, pos);
    if (setting.name.empty()) return std::nullopt;
    // The '(' must touch the name. In "F (a)=1" the blank is neither '(' nor '=', so the text is
    // refused.
    if (pos < text.size() && text[pos] == '(') {
        setting.function_like = true;
        if (!take_parameters(text, pos, setting.parameters)) return std::nullopt;
    }
    if (pos == text.size()) {
        setting.value = "1";
    } else {
        if (text[pos] != '=') return std::nullopt;
        // Only the first '=' separates: "F(a, b)=a==b" gives the value "a==b" and the directive
        // text "F(a,b) a==b".
        setting.value = text.substr(pos + 1);
    }
    return setting;
}

std::optional<MacroSetting> parse_undefine(std::string_view text) {
    size_t pos = 0;
    std::string_view name = take_identifier(text, pos);
    // The name must use up the whole text, which refuses "A=1", trailing blanks and line breaks
    // alike.
    if (name.empty() || pos != text.size()) return std::nullopt;
    MacroSetting setting;
    setting.kind = MacroSetting::Kind::Undefine;
    setting.name = name;
    return setting;
}

}  // namespace quorix
