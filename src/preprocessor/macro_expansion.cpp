// Macro expansion and the built-in macros.  All text of an invocation
// lives in the text area above the macro name: the name, the arguments as
// collected, and each argument's expanded text, computed the first time the
// body needs it.  When the replacement has been pushed back, the text area
// is released to the name's position.
#include "preprocessor/internal/macro_expander.hpp"

#include <utility>

#include "common/format.hpp"
#include "platform/encoding.hpp"
#include "preprocessor/internal/macro_arguments.hpp"

namespace quorix::preprocessor {

namespace {

constexpr const char* MONTH_NAMES[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

}  // namespace

// Where an invocation's name was read, and its text, kept at the mark.
struct MacroExpander::Invocation {
    int mark;
    int name_length;
    int frame;
    int line;

    std::string_view name(const TextArea& area) const { return area.text(mark, mark + name_length); }
};

int MacroExpander::next_expanded_token(int level) {
    for (;;) {
        int cls = tok_.next_token();
        if (cls != TOKEN_IDENTIFIER) return cls;
        MacroEntry* e = macros_.find_macro(area_.token());
        if (e == nullptr) return cls;
        if (!(e->flags & MACRO_ENABLED)) {
            // Being expanded or undefined: this occurrence stays as it is
            // wherever its text goes.
            area_.append_to_token(NO_EXPAND_MARK);
            return cls;
        }
        if (e->flags & MACRO_BUILTIN) {
            run_builtin(e->handler);
            continue;
        }
        int result;
        if (!expand_macro(*e, level, result)) return result;
    }
}

int MacroExpander::next_expanded_token_or_die() {
    int cls = next_expanded_token(0);
    if (cls == TOKEN_END) diag_.fatal(msg::UNEXPECTED_END);
    return cls;
}

int MacroExpander::skip_expanded_blanks() {
    tok_.pass_raw_blanks();
    int cls;
    do cls = next_expanded_token_or_die();
    while (is_blank_class(cls));
    return cls;
}

// Replaces the macro whose name is the current token.  Returns false, with
// the token to return in result, when the name is not an invocation or the
// invocation is dropped.
bool MacroExpander::expand_macro(MacroEntry& e, int level, int& result) {
    KeptText kept(area_);  // the whole invocation, until its replacement is pushed back
    const Invocation call{kept.mark(), static_cast<int>(area_.token().size()), input_.current_index(),
                          input_.frame_or_bottom().line};
    MacroArguments args(tok_, input_, area_, *this, host_ != nullptr);
    if (e.param_count >= 0) {
        area_.keep_token();  // keep the name
        if (!open_argument_list(call, result)) return false;
        switch (args.collect(e.param_count, e.variadic)) {
            case MacroArguments::End::Closed:
                // The variable part of a variadic macro may be missing.
                if (e.variadic ? args.count() < e.param_count - 1 : args.count() != e.param_count)
                    diag_.error(msg::ARGUMENT_COUNT, call.name(area_));
                break;
            case MacroArguments::End::TooMany:
                // The invocation is dropped; the token at hand is the result.
                diag_.error(msg::MISSING_CLOSE_PAREN, call.name(area_));
                area_.release_keeping_token(call.mark);
                result = args.current_class();
                return false;
            case MacroArguments::End::InputEnded:
                result = give_back_unfinished(call, args, level, kept);
                return false;
        }
    }
    push_replacement(e, args, level);
    expansions_.push(e);
    return true;
}

// After the name of a function-like macro: true at the "(" of its argument
// list, the blanks and line feeds before it consumed.  Otherwise the name
// is not an invocation: the name, those blanks and line feeds and the token
// after them are read again, in this order, and result is the name.
bool MacroExpander::open_argument_list(const Invocation& call, int& result) {
    const int blanks = area_.mark();
    int cls = tok_.next_token();
    while (is_blank_class(cls) || cls == '\n') {
        area_.extend_with_token();
        cls = tok_.next_token();
    }
    if (cls == '(') {
        area_.release_to(blanks);
        return true;
    }
    const std::string_view other = area_.token();
    const std::string_view passed = area_.kept_since(blanks);
    area_.release_to(call.mark);
    if (cls == TOKEN_END) input_.unget_char(0);
    input_.unget_text(other);
    input_.unget_text(passed);
    input_.unget_text(call.name(area_));
    result = tok_.next_token_or_die();
    return false;
}

// The input ended inside the argument list.  At level 0 that is fatal, at
// the place of the name.  Deeper, it is the end of an argument being
// expanded: the invocation is given back unexpanded, and that expansion
// goes on with the name as an ordinary identifier.
int MacroExpander::give_back_unfinished(const Invocation& call, MacroArguments& args, int level, KeptText& kept) {
    if (level == 0)
        diag_.fatal_at(msg::MISSING_CLOSE_PAREN, call.name(area_), &input_.frame_at(call.frame).file_name, call.line);
    kept.release();
    args.give_back();
    input_.unget_char('(');
    input_.unget_text(call.name(area_));
    return tok_.next_token_or_die();
}

// Pushes the body back, last byte first, with the arguments in place of
// the parameter references, and the end mark after it.  The marks of a
// variadic macro's body: a __VA_OPT__ group stays (without its marks) only
// when the variable part has tokens once expanded; a reference with the
// comma-drop flag takes the comma before it away when the variable part is
// missing: not given at all, or empty in a macro whose only parameter it
// is.
void MacroExpander::push_replacement(const MacroEntry& e, MacroArguments& args, int level) {
    const std::string_view body = e.body;
    if (!body.empty() && is_identifier_char(static_cast<unsigned char>(body.back()))) separate_from_next_word();
    input_.unget_char(END_OF_EXPANSION);

    bool drop_comma = false;
    for (size_t i = body.size(); i-- > 0;) {
        if (i < 2 || static_cast<unsigned char>(body[i - 2]) != PARAM_MARK) {
            if (std::exchange(drop_comma, false) && body[i] == ',') continue;
            input_.unget_char(static_cast<unsigned char>(body[i]));
            continue;
        }
        // A parameter reference or a mark: PARAM_MARK, flag byte, '0' + index.
        const unsigned char flag_byte = static_cast<unsigned char>(body[i - 1]);
        const int index = static_cast<unsigned char>(body[i]) - '0';
        i -= 2;
        if (flag_byte == VA_OPT_OPEN) continue;
        if (flag_byte == VA_OPT_CLOSE) {
            if (args.has_tokens(index, level)) continue;
            // The group goes: on to the byte before its opening mark.
            while (i >= 3 && !(static_cast<unsigned char>(body[i - 3]) == PARAM_MARK &&
                               static_cast<unsigned char>(body[i - 2]) == VA_OPT_OPEN))
                --i;
            i = i >= 3 ? i - 3 : 0;
            continue;
        }
        const int flags = flag_byte - PARAM_FLAG_BASE;
        if ((flags & PARAM_COMMA_DROP) &&
            (index >= args.count() || (args.text(index).empty() && e.param_count == 1)))
            drop_comma = true;
        push_argument(args, index, flags, level);
    }
    if (area_.peek() == '#') input_.unget_char(NO_EXPAND_MARK);
}

// A body that ends in a word character, read right before another one,
// must not run into it.
void MacroExpander::separate_from_next_word() {
    int next = input_.read_char();
    input_.unget_char(next);
    if (is_identifier_char(next)) input_.unget_char(TOKEN_SEPARATOR);
}

void MacroExpander::push_argument(MacroArguments& args, int index, int flags, int level) {
    if (index >= args.count()) return;  // a missing argument is empty
    if (flags & PARAM_STRINGIZE)
        push_stringized(args.text(index));
    else if (flags & PARAM_RAW)
        push_raw(args.text(index));
    else
        input_.unget_text(args.expanded(index, level));
}

// An operand of "##": the argument as collected, without its no-expand
// marks.
void MacroExpander::push_raw(std::string_view arg) {
    for (size_t k = arg.size(); k-- > 0;)
        if (static_cast<unsigned char>(arg[k]) != NO_EXPAND_MARK) input_.unget_char(static_cast<unsigned char>(arg[k]));
}

// The argument's text as the inside of a string literal: every double
// quote gets a backslash, and so does a backslash inside a literal of the
// argument; a double-byte character is kept whole (in the classic mode;
// --modern reads bytes as the host compiler does); the marks are dropped.
// The escaped text is built above the mark and pushed back from there.
void MacroExpander::push_stringized(std::string_view arg) {
    const int start = area_.mark();
    int end = start;
    auto out = [&](char c) { area_.put(end++, static_cast<unsigned char>(c)); };
    int quote = 0;  // the quote of the literal we are inside, or 0
    for (size_t i = 0; i < arg.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(arg[i]);
        if (c == NO_EXPAND_MARK || c == TOKEN_SEPARATOR) continue;
        if (host_ == nullptr && platform::is_sjis_lead(c) && i + 1 < arg.size()) {
            out(arg[i]);
            out(arg[++i]);
            continue;
        }
        if (quote != 0 && c == '\\') {
            // The character after it cannot close the literal.
            out('\\');
            out('\\');
            if (i + 1 < arg.size()) {
                const char d = arg[++i];
                if (d == '"' || d == '\\') out('\\');
                out(d);
            }
            continue;
        }
        if (quote == 0 && (c == '"' || c == '\'')) {
            quote = c;
        } else if (quote != 0 && c == quote) {
            quote = 0;
        }
        if (c == '"') out('\\');
        out(static_cast<char>(c));
    }
    input_.unget_text(area_.text(start, end));
}

// A file name between double quotes, exactly as stored.
void MacroExpander::push_file_name(std::string_view name) {
    input_.unget_char('"');
    input_.unget_text(name);
    input_.unget_char('"');
}

void MacroExpander::run_builtin(Builtin handler) {
    const IncludeFrame& frame = input_.frame_or_bottom();
    const platform::LocalTime& t = build_time_;
    switch (handler) {
        case Builtin::File:
            push_file_name(frame.file_name);
            break;
        case Builtin::Line:
            input_.unget_text(format("%d", frame.line));
            break;
        case Builtin::Time:
            clock_read_ = true;
            input_.unget_text(format("\"%02d:%02d:%02d\"", t.hour, t.minute, t.second));
            break;
        case Builtin::Date:
            clock_read_ = true;
            input_.unget_text(format("\"%s %02d %04d\"", MONTH_NAMES[(t.month + 11) % 12], t.day, t.year));
            break;
        case Builtin::Eval:
            eval_.expand_eval();
            break;
        case Builtin::HasAttribute:
        case Builtin::HasCAttribute:
        case Builtin::HasBuiltin:
        case Builtin::HasInclude:
        case Builtin::HasIncludeNext:
            feature_test(handler);
            break;
        case Builtin::Pragma:
            pragma_operator();
            break;
        case Builtin::Counter:
            input_.unget_text(std::to_string(counter_++));
            break;
        case Builtin::IncludeLevel:
            input_.unget_text(std::to_string(input_.open_file_count() > 0 ? input_.open_file_count() - 1 : 0));
            break;
        case Builtin::BaseFile:
            push_file_name(base_file_);
            break;
        case Builtin::FileName:
            push_file_name(std::string_view(frame.file_name).substr(frame.file_name.find_last_of("/\\") + 1));
            break;
        case Builtin::Timestamp:
            // What the host compiler gives when it cannot tell the time of
            // the file.
            input_.unget_text("\"??? ??? ?? ??:??:?? ????\"");
            break;
        case Builtin::None:
            break;
    }
}

}  // namespace quorix::preprocessor
