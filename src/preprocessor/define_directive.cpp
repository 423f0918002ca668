// #define and #undef.  #define reads its line as raw tokens and builds the
// stored body in the text area as it goes: blank runs become one blank,
// parameter names become parameter references, "##" is removed with the
// blanks around it so that its operands run together, and "#" before a
// parameter becomes a stringized reference between double quotes.
#include "preprocessor/preprocessor.hpp"

namespace quorix::preprocessor {

void Preprocessor::handle_define() {
    int cls = tok_.skip_blanks();
    if (cls != TOKEN_IDENTIFIER) {
        diag_.error(msg::DEFINE_NO_NAME);
        tok_.finish_directive();
        return;
    }
    const int bottom = area_.mark();
    const std::string_view name = area_.token();
    area_.keep_token();  // keep the name

    // Parameter names, kept in the text area.  More than 79 would give an
    // index byte that collides with the marks, so such a list is refused.
    std::string_view params[MAX_DEFINABLE_PARAMS];
    int param_count = -1;
    cls = tok_.next_token_or_die();
    if (cls == '(') {
        param_count = 0;
        for (;;) {
            cls = tok_.skip_blanks();
            if (cls != TOKEN_IDENTIFIER) break;
            if (param_count < MAX_DEFINABLE_PARAMS) {
                params[param_count] = area_.token();
                area_.keep_token();
            }
            ++param_count;
            cls = tok_.skip_blanks();
            if (cls != ',') break;
        }
        if (cls != ')' || param_count > MAX_DEFINABLE_PARAMS) {
            diag_.error(msg::DEFINE_BAD_PARAMS);
            tok_.finish_directive();
            area_.release_to(bottom);
            return;
        }
        cls = ' ';
    }
    const bool function_like = param_count >= 0;
    const int known_params = param_count < 0 ? 0 : param_count;

    while (is_blank_class(cls)) cls = tok_.next_token_or_die();
    const int body_start = area_.mark();
    int body_end = body_start;  // after the last non-blank token stored
    bool stringize = false;     // a "#" waits for its parameter
    bool paste = false;         // a "##" waits for its right operand

    while (cls != '\n') {
        if (cls == '#') {
            if (stringize) {
                diag_.warning(msg::NO_PARAM_AFTER_HASH, name);
                stringize = false;
            }
            int c = input_.read_char_or_die();
            if (c == '#') {
                paste = true;
                if (body_end == body_start) diag_.warning(msg::STARTS_WITH_PASTE, name);
                area_.release_to(body_end);
                do c = input_.read_char_or_die();
                while (is_blank_class(c));
                input_.unget_char(c);
                cls = tok_.next_token_or_die();  // stored right after the left operand
                continue;
            }
            input_.unget_char(c);
            area_.extend_with_token();
            body_end = area_.mark();
            if (function_like)
                stringize = true;
            else
                paste = false;
            cls = tok_.next_token_or_die();
            continue;
        }
        if (cls == TOKEN_IDENTIFIER) {
            int index = -1;
            for (int i = 0; i < known_params; ++i)
                if (params[i] == area_.token()) {
                    index = i;
                    break;
                }
            if (index >= 0) {
                const unsigned char position = static_cast<unsigned char>('0' + index);
                if (stringize) {
                    area_.drop_trailing_blanks(body_start);
                    area_.replace_last_kept('"');  // in place of the "#"
                    area_.keep_byte(PARAM_MARK);
                    area_.keep_byte(PARAM_FLAG_BASE | PARAM_STRINGIZE);
                    area_.keep_byte(position);
                    area_.keep_byte('"');
                } else {
                    const int p = area_.mark();
                    if (paste && p - 3 >= body_start && area_.byte(p - 3) == PARAM_MARK)
                        area_.put(p - 2, area_.byte(p - 2) | PARAM_RAW);
                    area_.keep_byte(PARAM_MARK);
                    area_.keep_byte(paste ? PARAM_FLAG_BASE | PARAM_RAW : PARAM_FLAG_BASE);
                    area_.keep_byte(position);
                }
                stringize = false;
                paste = false;
                body_end = area_.mark();
                cls = tok_.next_token_or_die();
                continue;
            }
        }
        if (is_blank_class(cls)) {
            area_.keep_byte(' ');
            cls = tok_.skip_blanks();
            continue;
        }
        if (stringize) diag_.warning(msg::NO_PARAM_AFTER_HASH, name);
        stringize = false;
        paste = false;
        area_.extend_with_token();
        body_end = area_.mark();
        cls = tok_.next_token_or_die();
    }

    // The line feed is read again by the directive loop, which writes it.
    input_.unget_char('\n');
    if (stringize)
        diag_.warning(msg::NO_PARAM_AFTER_HASH, name);
    else if (paste)
        diag_.warning(msg::ENDS_WITH_PASTE, name);
    macros_.define_macro(name, area_.text(body_start, body_end), param_count);
    area_.release_to(bottom);
}

void Preprocessor::handle_undef() {
    if (tok_.skip_blanks() == TOKEN_IDENTIFIER) {
        if (MacroEntry* e = macros_.find_enabled_macro(area_.token())) e->flags &= static_cast<std::uint8_t>(~MACRO_ENABLED);
    } else {
        diag_.error(msg::UNDEF_NO_NAME);
    }
    tok_.finish_directive();
}

}  // namespace quorix::preprocessor
