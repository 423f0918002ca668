// The look ahead reads the work file's text as words, parenthesis groups
// and single characters; comment text ('#' to the end of its line or to
// the comment-end mark) is passed over.  It never reads more than
// LOOKAHEAD_LIMIT characters: what it has not decided by then is a
// prototype.
#include "analysis/declaration_lookahead.hpp"

#include <algorithm>
#include <optional>
#include <utility>

#include "common/char_class.hpp"
#include "common/work_text.hpp"

namespace quorix::analysis {

using platform::InputFile;

namespace {

constexpr size_t LOOKAHEAD_LIMIT = 16 * 1024;

class Reader {
public:
    Reader(InputFile& in, int first) : in_(in), pending_(first) {}

    int get() {
        if (pending_ != NONE) return std::exchange(pending_, NONE);
        for (;;) {
            if (++read_ > LOOKAHEAD_LIMIT) return InputFile::END;
            const int c = in_.get();
            if (c != '#') return c;
            int d;
            while ((d = in_.get()) != InputFile::END && d != '\n' && d != COMMENT_END_MARK) ++read_;
            if (d == '\n' || d == InputFile::END) return d;
        }
    }
    void unget(int c) { pending_ = c; }
    int next_non_blank() {
        int c;
        while ((c = get()) == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
        }
        return c;
    }
    std::string word(int first) {
        std::string w(1, static_cast<char>(first));
        int c;
        while (is_identifier_char(c = get())) w.push_back(static_cast<char>(c));
        unget(c);
        return w;
    }
    // After its '(' has been read: false when the text ended inside it.
    // The group's text, its parentheses included, goes to text if given.
    bool skip_group(std::string* text = nullptr) {
        if (text != nullptr) *text = "(";
        int depth = 1;
        while (depth > 0) {
            const int c = get();
            if (c == InputFile::END) return false;
            if (c == '(') ++depth;
            else if (c == ')') --depth;
            if (text != nullptr) text->push_back(static_cast<char>(c));
        }
        return true;
    }

private:
    static constexpr int NONE = -2;
    InputFile& in_;
    int pending_;
    size_t read_ = 0;
};

// Words that old-style parameter declarations cannot hold.
bool ends_old_style(std::string_view w) {
    return w == "static" || w == "extern" || w == "typedef" || w == "inline" || w == "return";
}

struct Judge {
    Reader& r;
    const LookaheadRules& rules;
    int declarations = 0;       // old-style declarations read so far
    bool type_seen = false;     // a word or '*' that may be part of a type, in this declaration
    bool names_parameter = false;  // this declaration mentions a parameter
    bool declaration_empty = true;
    int tag_words = 0;          // struct, union or enum (1), then its tag (2), just read

    bool old_style() const { return !rules.parameter_names.empty(); }

    // A word of the text; its verdict when it decides one.
    std::optional<CandidateVerdict> on_word(const std::string& w) {
        declaration_empty = false;
        tag_words = w == "struct" || w == "union" || w == "enum" ? 1 : tag_words == 1 ? 2 : 0;
        // No definition's head holds a typedef: the candidate stood
        // before one (ACPI_MODULE_NAME("x") typedef struct h {...} H;).
        if (w == "typedef" && declarations == 0 && !old_style()) return CandidateVerdict::NotFunction;
        const int next = r.next_non_blank();
        if (next == '(') {
            std::string group;
            if (!r.skip_group(&group)) return CandidateVerdict::NotFunction;
            // An attribute and its operand, unless the candidate's group
            // cannot have been a parameter list, or only names things
            // where this one declares parameters (__acquires(q) f(int t)).
            if (rules.is_attribute(w)) return std::nullopt;
            if (!type_seen && rules.group_may_be_parameters &&
                (rules.group_declares || !declares_parameters(group, rules.is_keyword)))
                return std::nullopt;
            // A declarator with its own parameter list: the candidate stood
            // before the real declaration.
            return declarations == 0 ? CandidateVerdict::NotFunction : CandidateVerdict::Prototype;
        }
        r.unget(next);
        if (declarations > 0 || old_style()) {
            if (ends_old_style(w)) return CandidateVerdict::Prototype;
            if (std::find(rules.parameter_names.begin(), rules.parameter_names.end(), w) !=
                rules.parameter_names.end())
                names_parameter = true;
        }
        type_seen = true;
        return std::nullopt;
    }

    // The end of a declaration: an old-style one goes on to the next.
    std::optional<CandidateVerdict> on_semicolon() {
        if (!old_style() || !names_parameter) return CandidateVerdict::Prototype;
        ++declarations;
        type_seen = names_parameter = false;
        declaration_empty = true;
        return std::nullopt;
    }

    CandidateVerdict run() {
        for (;;) {
            const int c = r.next_non_blank();
            std::optional<CandidateVerdict> verdict;
            if (c == InputFile::END) return CandidateVerdict::NotFunction;
            if (c == '{' && tag_words > 0) return CandidateVerdict::NotFunction;  // a tag's body
            if (!is_identifier_start(c)) tag_words = 0;
            if (is_identifier_start(c)) {
                verdict = on_word(r.word(c));
            } else if (c == '(') {
                declaration_empty = false;
                if (!r.skip_group()) return CandidateVerdict::NotFunction;
            } else if (c == '*') {
                declaration_empty = false;
                type_seen = true;
            } else if (c == '{') {
                // After old-style declarations only a '{' right after one.
                return declarations == 0 || declaration_empty ? CandidateVerdict::Definition
                                                              : CandidateVerdict::Prototype;
            } else if (c == ';') {
                verdict = on_semicolon();
            } else if (c == ',') {
                if (declarations == 0 && !old_style()) return CandidateVerdict::Prototype;
                declaration_empty = false;
            } else if (c == '=' || c == '}') {
                return CandidateVerdict::Prototype;
            } else if (!is_digit(c)) {
                declaration_empty = false;
            }
            if (verdict) return *verdict;
        }
    }
};

}  // namespace

CandidateVerdict judge_candidate(InputFile& in, int first_letter, const LookaheadRules& rules) {
    const InputFile::Position start = in.tell();
    Reader reader(in, first_letter);
    Judge judge{reader, rules};
    const CandidateVerdict verdict = judge.run();
    in.seek(start);
    return verdict;
}

namespace {

// An operator that no declaration holds outside its array sizes
// (__must_hold(&lock), __releases(t->lock)); '.' only as part of "...".
bool is_expression_operator(std::string_view group, size_t i) {
    const char c = group[i];
    if (c == '.') return group.substr(i > 0 ? i - 1 : 0, 3).find("..") == std::string_view::npos;
    return std::string_view("&+-/%!~<>?|^=:").find(c) != std::string_view::npos;
}

}  // namespace

bool declares_parameters(std::string_view group, const std::function<bool(std::string_view)>& is_keyword) {
    int depth = 0;
    int words = 0;  // in the item so far
    size_t i = 0;
    while (i < group.size()) {
        const unsigned char c = static_cast<unsigned char>(group[i]);
        if (is_identifier_start(c)) {
            size_t j = i;
            while (j < group.size() && is_identifier_char(static_cast<unsigned char>(group[j]))) ++j;
            if (depth == 1 && (++words > 1 || is_keyword(group.substr(i, j - i)))) return true;
            i = j;
            continue;
        }
        if (c == '*' && depth == 1) return true;
        if (c == '(') ++depth;
        else if (c == ')') --depth;
        else if (c == ',' && depth == 1) words = 0;
        ++i;
    }
    return false;
}

bool may_be_parameter_list(std::string_view group) {
    int depth = 0;
    int brackets = 0;
    bool item_start = false;
    for (size_t i = 0; i < group.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(group[i]);
        if (c == ' ' || c == '\t' || c == '\n') continue;
        if (item_start && depth == 1 && is_digit(c)) return false;
        item_start = false;
        if (c == '[') ++brackets;
        else if (c == ']') --brackets;
        else if (brackets <= 0 && is_expression_operator(group, i)) return false;
        if (c == '(') {
            if (++depth == 1) item_start = true;
        } else if (c == ')') {
            --depth;
        } else if (c == ',' && depth == 1) {
            item_start = true;
        }
    }
    return true;
}

std::vector<std::string> old_style_parameters(std::string_view group,
                                              const std::function<bool(std::string_view)>& is_keyword) {
    std::vector<std::string> names;
    size_t i = 0;
    while (i < group.size()) {
        const unsigned char c = static_cast<unsigned char>(group[i]);
        if (is_identifier_start(c)) {
            size_t j = i;
            while (j < group.size() && is_identifier_char(static_cast<unsigned char>(group[j]))) ++j;
            std::string_view w = group.substr(i, j - i);
            if (is_keyword(w)) return {};
            names.emplace_back(w);
            i = j;
            continue;
        }
        const bool outer_paren = (c == '(' && i == 0) || (c == ')' && i + 1 == group.size());
        if (!outer_paren && c != ',' && c != ' ' && c != '\t' && c != '\n') return {};
        ++i;
    }
    return names;
}

}  // namespace quorix::analysis
