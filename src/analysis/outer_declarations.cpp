/*
 * Finds declared names from a stream of words and single characters, without building a syntax
 * tree. Both classes remember the last two characters that were not blank, with 'a' standing for a
 * whole word, the depth of parentheses and brackets, and the latest word that may be the declared
 * name. A separator outside all groups turns that state into an entry of found_, which grows until
 * it is taken. Calls must come in source order, since each one is judged by those before it.
 */
#include "analysis/outer_declarations.hpp"

#include <utility>

namespace quorix::analysis {

void OuterDeclarations::word(const std::string& w, int line, bool keyword) {
    if (w == "typedef") typedef_ = true;
    if (w == "extern") extern_ = true;
    if (w == "struct" || w == "union" || w == "enum") {
        tag_keyword_ = w;
        tag_name_.clear();
    } else if (!tag_keyword_.empty() && tag_name_.empty() && !keyword) {
        tag_name_ = w;
        tag_line_ = line;
    } else {
        // A tag stays pending only until the next word: in struct a b the word b drops it, so a is
        // recorded only when '{' follows it directly.
        tag_keyword_.clear();
        tag_name_.clear();
    }
    if (!in_initializer_) {
        // In int (*fn)(int) the word fn sits inside a group, where last_name_ is not updated, so
        // it is kept apart. It still counts as a word: int and fn make two.
        if (!keyword && previous_ == '*' && before_previous_ == '(' && pointer_name_.empty()) {
            pointer_name_ = w;
            pointer_line_ = line;
            ++words_;
        }
        if (parens_ <= 0 && brackets_ <= 0) {
            if (!keyword) {
                last_name_ = w;
                last_line_ = line;
            }
            ++words_;
        }
    }
    before_previous_ = previous_;
    previous_ = 'a';
}

bool OuterDeclarations::character(int c, bool is_static) {
    if (c == ' ' || c == '\t' || c == '\n') return false;
    // This must be worked out before the tag fields are cleared below. It holds for an unnamed
    // struct too, which yields no tag.
    const bool aggregate_body = c == '{' && (tag_keyword_ == "struct" || tag_keyword_ == "union");
    if (c == '{' && !tag_name_.empty()) {
        const DeclaredName::Kind kind = tag_keyword_ == "struct"  ? DeclaredName::Kind::Struct
                                        : tag_keyword_ == "union" ? DeclaredName::Kind::Union
                                                                  : DeclaredName::Kind::Enum;
        found_.push_back({tag_name_, kind, tag_line_, false});
    }
    tag_keyword_.clear();
    tag_name_.clear();
    if (c == '(') {
        // A word followed by a group names no variable (a macro such as
        // DEFINE_MUTEX(lock)); a declarator in parentheses may.
        if (parens_ == 0 && brackets_ == 0 && previous_ == 'a') last_name_.clear();
        ++parens_;
    } else if (c == ')') {
        --parens_;
    } else if (c == '[') {
        ++brackets_;
    } else if (c == ']') {
        --brackets_;
    } else if (c == '{' || c == '}') {
        // A struct body or an initializer: the declarator comes after it.
        if (!in_initializer_) last_name_.clear();
    } else if (parens_ <= 0 && brackets_ <= 0) {
        if (c == '=') {
            // For int a[] = {1}, b; the '=' records a, the comma merely ends the initializer, and
            // the ';' records b.
            if (!in_initializer_) end_declarator(is_static);
            in_initializer_ = true;
        } else if (c == ',') {
            if (!in_initializer_) end_declarator(is_static);
            in_initializer_ = false;
        } else if (c == ';') {
            if (!in_initializer_) end_declarator(is_static);
            reset_declaration();
            // Returning here keeps the blanks that reset_declaration put into previous_ and
            // before_previous_.
            return false;
        }
    }
    before_previous_ = previous_;
    previous_ = c;
    return aggregate_body;
}

// words_ is not reset between declarators, so in int a, b; the name b still passes the test for
// two words. A lone word before ';' declares nothing.
void OuterDeclarations::end_declarator(bool is_static) {
    if (typedef_) {
        if (!pointer_name_.empty())
            found_.push_back({pointer_name_, DeclaredName::Kind::Typedef, pointer_line_, false});
        else if (!last_name_.empty() && words_ >= 2)
            found_.push_back({last_name_, DeclaredName::Kind::Typedef, last_line_, false});
    } else if (!extern_ && !has_candidate_ && words_ >= 2) {
        if (!pointer_name_.empty())
            found_.push_back({pointer_name_, DeclaredName::Kind::Variable, pointer_line_, is_static});
        else if (!last_name_.empty())
            found_.push_back({last_name_, DeclaredName::Kind::Variable, last_line_, is_static});
    }
    last_name_.clear();
    pointer_name_.clear();
}

void OuterDeclarations::reset_declaration() {
    // found_ is left alone: names gathered so far wait for take.
    typedef_ = extern_ = has_candidate_ = in_initializer_ = false;
    words_ = parens_ = brackets_ = 0;
    previous_ = before_previous_ = ' ';
    tag_keyword_.clear();
    tag_name_.clear();
    last_name_.clear();
    pointer_name_.clear();
}

void MemberDeclarations::word(const std::string& w, int line, bool keyword) {
    if (!keyword && previous_ == '*' && before_previous_ == '(' && pointer_name_.empty()) {
        pointer_name_ = w;
        pointer_line_ = line;
        ++words_;
    } else if (parens_ <= 0 && brackets_ <= 0 && !bit_field_) {
        if (!keyword) {
            last_name_ = w;
            last_line_ = line;
        }
        ++words_;
    }
    before_previous_ = previous_;
    previous_ = 'a';
}

void MemberDeclarations::character(int c) {
    if (c == ' ' || c == '\t' || c == '\n') return;
    if (c == '(') {
        if (parens_ == 0 && brackets_ == 0 && previous_ == 'a') last_name_.clear();
        ++parens_;
    } else if (c == ')') {
        --parens_;
    } else if (c == '[') {
        ++brackets_;
    } else if (c == ']') {
        --brackets_;
    } else if (c == '{') {
        // A nested body: its own members come first, the declarator after it.
        words_ = 0;
        typed_ = bit_field_ = false;
        last_name_.clear();
        pointer_name_.clear();
    } else if (c == '}') {
        words_ = 1;  // the nested struct is the type of what follows
        typed_ = bit_field_ = false;
        last_name_.clear();
        pointer_name_.clear();
    } else if (parens_ <= 0 && brackets_ <= 0) {
        if (c == ':') {
            // Until the next ',' or ';' a plain word no longer replaces last_name_, so in unsigned
            // f : WIDTH; the member stays f.
            bit_field_ = true;
        } else if (c == ',' || c == ';') {
            end_declarator();
            bit_field_ = false;
            if (c == ';') {
                words_ = 0;
                typed_ = false;
            }
        }
    }
    before_previous_ = previous_;
    previous_ = c;
}

void MemberDeclarations::end_declarator() {
    // words_ restarts after each declarator here, and typed_ carries the type over: in int a, b;
    // the name a comes with two words, while b has one and relies on typed_. After a nested body
    // the count starts at 1, so in struct { int x; } s; the word s makes it 2.
    const bool has_type = words_ >= 2 || (typed_ && words_ >= 1);
    const std::string& name = !pointer_name_.empty() ? pointer_name_ : last_name_;
    const int line = !pointer_name_.empty() ? pointer_line_ : last_line_;
    if (has_type && !name.empty()) {
        // name refers to a field that is cleared below, so the entry has to be stored first.
        found_.push_back({name, DeclaredName::Kind::Member, line, false});
        typed_ = true;
    }
    words_ = 0;
    last_name_.clear();
    pointer_name_.clear();
}

}  // namespace quorix::analysis
