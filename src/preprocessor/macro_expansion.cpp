// Macro expansion and the built-in macros.  The expander is a token reader
// that works by pushing text back: a macro name is replaced by its body
// with the arguments put in, and reading goes on at the start of that text,
// so that the replacement is scanned again.  It is used only where the
// preprocessor must understand text: #include and #line operands, #if and
// #elif expressions and the expression of "__eval__".
//
// All text of an invocation lives in the text area above the macro name:
// the name, the arguments as collected, and each argument's expanded text,
// computed the first time the body needs it.  When the replacement has been
// pushed back, the text area is released to the name's position.
#include "preprocessor/preprocessor.hpp"

#include <cstring>

#include "common/format.hpp"
#include "platform/encoding.hpp"

namespace quorix::preprocessor {

struct Preprocessor::Arguments {
    int count = 0;
    int start[MAX_MACRO_ARGS];
    int length[MAX_MACRO_ARGS];
    int expanded_start[MAX_MACRO_ARGS];
    int expanded_length[MAX_MACRO_ARGS];
};

namespace {

constexpr const char* MONTH_NAMES[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Blank tokens that stand for one blank in an argument; a 0x1A byte is
// kept as it is.
bool is_argument_blank(int cls) { return cls == ' ' || cls == '\t' || cls == '\f' || cls == '\v' || cls == '\n'; }

}  // namespace

int Preprocessor::next_expanded_token(int level) {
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

int Preprocessor::next_expanded_token_or_die() {
    int cls = next_expanded_token(0);
    if (cls == TOKEN_END) diag_.fatal(msg::UNEXPECTED_END);
    return cls;
}

int Preprocessor::skip_expanded_blanks() {
    int cls;
    do cls = next_expanded_token_or_die();
    while (is_blank_class(cls));
    return cls;
}

// Replaces the macro whose name is the current token.  Returns false, with
// the token to return in result, when the name is not an invocation or the
// invocation is dropped.
bool Preprocessor::expand_macro(MacroEntry& e, int level, int& result) {
    const int invocation = area_.mark();
    const int name_length = static_cast<int>(area_.token().size());
    const int name_frame = input_.current_index();
    const int name_line = input_.frame_or_bottom().line;
    auto name = [&] { return area_.text(invocation, invocation + name_length); };

    Arguments args;
    if (e.param_count >= 0) {
        area_.keep_token();  // keep the name
        const int kept = area_.mark();
        int cls = tok_.next_token();
        while (is_blank_class(cls) || cls == '\n') {
            area_.extend_with_token();
            cls = tok_.next_token();
        }
        if (cls != '(') {
            // Not an invocation: the name, the blanks and the token after
            // them are read again, in this order.
            const int other = area_.mark();
            const std::string_view other_text = area_.token();
            area_.release_to(invocation);
            if (cls == TOKEN_END) input_.unget_char(0);
            input_.unget_text(other_text);
            input_.unget_text(area_.text(kept, other));
            input_.unget_text(name());
            result = tok_.next_token_or_die();
            return false;
        }

        area_.release_to(kept);
        bool any_comma = false;
        cls = tok_.skip_blanks_and_newlines();
        while (cls != ')') {
            if (args.count == MAX_MACRO_ARGS) {
                diag_.error(msg::MISSING_CLOSE_PAREN, name());
                // The invocation is dropped; the token at hand is the result.
                area_.release_keeping_token(invocation);
                result = cls;
                return false;
            }
            const int start = area_.mark();
            int depth = 0;
            for (;;) {
                if (cls == TOKEN_END) {
                    if (level == 0)
                        diag_.fatal_at(msg::MISSING_CLOSE_PAREN, name(), &input_.frame_at(name_frame).file_name,
                                       name_line);
                    // The end of an argument being expanded: the invocation
                    // is given back unexpanded, and that expansion goes on.
                    const int unfinished_end = area_.mark();
                    area_.release_to(invocation);
                    input_.unget_char(0);
                    if (any_comma) input_.unget_char(',');
                    input_.unget_text(area_.text(start, unfinished_end));
                    for (int i = args.count - 1; i >= 0; --i) {
                        input_.unget_char(',');
                        input_.unget_text(area_.text(args.start[i], args.start[i] + args.length[i]));
                    }
                    input_.unget_char('(');
                    input_.unget_text(name());
                    result = tok_.next_token_or_die();
                    return false;
                }
                if (depth == 0 && (cls == ',' || cls == ')')) break;
                if (cls == '(')
                    ++depth;
                else if (cls == ')')
                    --depth;
                if (is_argument_blank(cls)) {
                    area_.keep_byte(' ');
                    cls = tok_.skip_blanks_and_newlines();
                } else {
                    area_.extend_with_token();
                    cls = tok_.next_token();
                }
            }
            area_.drop_trailing_blanks(start);
            args.start[args.count] = start;
            args.length[args.count] = area_.mark() - start;
            args.expanded_start[args.count] = -1;
            ++args.count;
            area_.keep_byte(0);
            if (cls != ',') break;
            any_comma = true;
            cls = tok_.skip_blanks_and_newlines();
        }
        if (args.count != e.param_count) diag_.error(msg::ARGUMENT_COUNT, name());
    }

    push_replacement(e, args, level);
    expansions_.push(e);
    area_.release_to(invocation);
    return true;
}

void Preprocessor::push_replacement(const MacroEntry& e, Arguments& args, int level) {
    const std::string& body = e.body;
    if (!body.empty() && is_word_char(static_cast<unsigned char>(body.back()))) {
        int next = input_.read_char();
        input_.unget_char(next);
        if (is_word_char(next)) input_.unget_char(TOKEN_SEPARATOR);
    }
    input_.unget_char(END_OF_EXPANSION);

    for (size_t i = body.size(); i-- > 0;) {
        if (i < 2 || static_cast<unsigned char>(body[i - 2]) != PARAM_MARK) {
            input_.unget_char(static_cast<unsigned char>(body[i]));
            continue;
        }
        // A parameter reference: mark, flag letter, '0' + index.
        const int flags = static_cast<unsigned char>(body[i - 1]) - PARAM_FLAG_BASE;
        const int index = static_cast<unsigned char>(body[i]) - '0';
        i -= 2;
        if (index >= args.count) continue;  // a missing argument is empty
        const std::string_view text = area_.text(args.start[index], args.start[index] + args.length[index]);
        if (flags & PARAM_STRINGIZE) {
            push_stringized(text);
        } else if (flags & PARAM_RAW) {
            for (size_t k = text.size(); k-- > 0;)
                if (static_cast<unsigned char>(text[k]) != NO_EXPAND_MARK)
                    input_.unget_char(static_cast<unsigned char>(text[k]));
        } else {
            if (args.expanded_start[index] < 0) {
                input_.unget_char(0);
                input_.unget_text(text);
                const int start = area_.mark();
                while (next_expanded_token(level + 1) != TOKEN_END) area_.extend_with_token();
                args.expanded_start[index] = start;
                args.expanded_length[index] = area_.mark() - start;
                area_.keep_byte(0);
            }
            input_.unget_text(
                area_.text(args.expanded_start[index], args.expanded_start[index] + args.expanded_length[index]));
        }
    }
    if (area_.peek() == '#') input_.unget_char(NO_EXPAND_MARK);
}

// The argument's text as the inside of a string literal: every double
// quote gets a backslash, and so does a backslash inside a literal of the
// argument; a double-byte character is kept whole; the marks are dropped.
// The escaped text is built above the mark and pushed back from there.
void Preprocessor::push_stringized(std::string_view arg) {
    const int start = area_.mark();
    int end = start;
    auto out = [&](char c) { area_.put(end++, static_cast<unsigned char>(c)); };
    int quote = 0;  // the quote of the literal we are inside, or 0
    for (size_t i = 0; i < arg.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(arg[i]);
        if (c == NO_EXPAND_MARK || c == 0x1A) continue;
        if (platform::is_sjis_lead(c) && i + 1 < arg.size()) {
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

void Preprocessor::run_builtin(Builtin handler) {
    const IncludeFrame& frame = input_.frame_or_bottom();
    const platform::LocalTime& t = build_time_;
    switch (handler) {
        case Builtin::File:
            input_.unget_char('"');
            input_.unget_text(frame.file_name);
            input_.unget_char('"');
            break;
        case Builtin::Line:
            input_.unget_text(format("%d", frame.line));
            break;
        case Builtin::Time:
            input_.unget_text(format("\"%02d:%02d:%02d\"", t.hour, t.minute, t.second));
            break;
        case Builtin::Date:
            input_.unget_text(format("\"%s %02d %04d\"", MONTH_NAMES[(t.month + 11) % 12], t.day, t.year));
            break;
        case Builtin::Eval:
            expand_eval();
            break;
        case Builtin::None:
            break;
    }
}

}  // namespace quorix::preprocessor
