// The counting rules of docs/metrics.md, one figure at a time, on the
// characters and names the function walk hands over.
#include "metrics/body_counter.hpp"

#include <algorithm>
#include <array>
#include <climits>

namespace quorix::metrics {

namespace {

// Enough of a declarator to tell "void" and "..." from a parameter.
constexpr size_t KEPT_DECLARATOR = 8;

bool is_blank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The names that add a path: if (else if too), for, while (the while of
// do ... while too) and case.  Most names are none of them; their first
// letter and length say so before any comparison.
bool is_branch_word(std::string_view word) {
    switch (word.size()) {
        case 2: return word[0] == 'i' && word[1] == 'f';
        case 3: return word[0] == 'f' && word == "for";
        case 4: return word[0] == 'c' && word == "case";
        case 5: return word[0] == 'w' && word == "while";
        default: return false;
    }
}

// The characters of a body that any figure looks at.
constexpr std::array<bool, 256> COUNTED_BYTES = [] {
    std::array<bool, 256> bytes{};
    for (unsigned char c : std::string_view(";()?&|{}")) bytes[c] = true;
    return bytes;
}();

}  // namespace

void BodyCounter::begin_candidate() {
    group_depth_ = 0;
    parameters_ = 0;
    parameter_.clear();
}

void BodyCounter::end_parameter() {
    // An empty list, (void) and the ... of a variadic list declare nothing.
    if (!parameter_.empty() && parameter_ != "void" && parameter_ != "...") ++parameters_;
    parameter_.clear();
}

void BodyCounter::group_char(int c) {
    if (c == '(') {
        if (++group_depth_ == 1) return;
    } else if (c == ')') {
        if (--group_depth_ == 0) {
            end_parameter();
            return;
        }
    } else if (c == ',' && group_depth_ == 1) {
        end_parameter();
        return;
    }
    if (!is_blank(c) && parameter_.size() < KEPT_DECLARATOR) parameter_.push_back(static_cast<char>(c));
}

void BodyCounter::begin_definition(std::string_view name, int first_line, int line, bool own_scope) {
    current_ = FunctionMetrics{};
    current_.name = name;
    current_.file = file_;
    current_.own_scope = own_scope;
    current_.line = line;
    current_.first_line = first_line;
    current_.parameters = parameters_;
    paren_depth_ = 0;
    pending_ = 0;
    in_body_ = true;
}

void BodyCounter::body_text(std::string_view text) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        if (COUNTED_BYTES[c])
            body_char(c, 0);
        else
            pending_ = 0;
    }
}

void BodyCounter::body_char(int c, int brace_depth) {
    // The first '&' or '|' of a pair waits for the second.
    const int before = pending_;
    pending_ = 0;
    switch (c) {
        case ';':
            if (paren_depth_ == 0) ++current_.statements;
            break;
        case '(': ++paren_depth_; break;
        case ')':
            if (paren_depth_ > 0) --paren_depth_;
            break;
        case '?': ++current_.complexity; break;
        case '&':
        case '|':
            if (before == c)
                ++current_.complexity;
            else
                pending_ = c;
            break;
        case '{':
            current_.max_depth = std::max(current_.max_depth, brace_depth - 1);
            paren_depth_ = 0;
            break;
        case '}':
            // A brace stands at statement level, whatever parentheses a
            // macro left open.
            paren_depth_ = 0;
            break;
        default: break;
    }
}

void BodyCounter::body_word(std::string_view word) {
    pending_ = 0;
    if (is_branch_word(word)) ++current_.complexity;
}

void BodyCounter::end_body(int last_line) {
    if (!in_body_) return;
    in_body_ = false;
    current_.last_line = std::max(last_line, current_.first_line);
    current_.lines = current_.last_line - current_.first_line + 1;
    if (groups_ != nullptr)
        current_.max_if_depth = deepest_if_nesting(*groups_, current_.first_line, current_.last_line);
    out_.push_back(std::move(current_));
}

int deepest_if_nesting(const ConditionalGroups& groups, int first_line, int last_line) {
    auto it = std::lower_bound(groups.begin(), groups.end(), first_line,
                               [](const ConditionalGroup& g, int line) { return g.line < line; });
    // The end lines of the groups opened inside that are still open.
    std::vector<int> open;
    size_t deepest = 0;
    for (; it != groups.end() && it->line <= last_line; ++it) {
        while (!open.empty() && open.back() < it->line) open.pop_back();
        open.push_back(it->end_line == 0 ? INT_MAX : it->end_line);
        deepest = std::max(deepest, open.size());
    }
    return static_cast<int>(deepest);
}

}  // namespace quorix::metrics
