// The names that declarations at the outer level of a file declare besides
// functions (--modern): the names of typedefs, the tags of struct, union
// and enum definitions, file-scope variables and (MemberDeclarations) the
// members of the struct and union bodies.  The function walk feeds
// it the words and characters it reads at brace depth 0 (brace depth 1
// only as the braces themselves) and tells it where a candidate was found;
// it finds the declared names by the shape of the declaration:
//
// - typedef: the name after "(*" (typedef int (*fn)(int);), otherwise the
//   last word outside parentheses and brackets before ';' or ',';
// - struct / union / enum followed by a word and '{': that word is a tag;
// - any other declaration without a function candidate and without
//   extern: the last word outside parentheses and brackets before '=',
//   ';' or ',' is a variable, when a word came before it (int x;).
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorix::analysis {

struct DeclaredName {
    enum class Kind : char {
        Macro = 'd',
        Typedef = 't',
        Struct = 's',
        Union = 'u',
        Enum = 'g',
        Member = 'm',
        Variable = 'v'
    };
    std::string name;
    Kind kind;
    int line;
    bool file_local;  // declared static
};

class OuterDeclarations {
public:
    // A word at depth 0, on line line; keyword tells whether it is on the
    // keyword list.
    void word(const std::string& w, int line, bool keyword);
    // Any other character at depth 0, and the braces that enter and leave
    // depth 1.  True for a '{' that opens the body of a struct or union.
    bool character(int c, bool is_static);
    // A candidate (a name followed by '(') was found in this declaration.
    void candidate() { has_candidate_ = true; }
    // A definition's body has ended: so has its declaration.
    void end_of_definition() { reset_declaration(); }

    std::vector<DeclaredName> take() { return std::exchange(found_, {}); }

private:
    void end_declarator(bool is_static);
    void reset_declaration();

    std::vector<DeclaredName> found_;
    bool typedef_ = false;
    bool extern_ = false;
    bool has_candidate_ = false;
    int words_ = 0;
    int parens_ = 0;
    int brackets_ = 0;
    bool in_initializer_ = false;
    int previous_ = ' ';         // the last character that was no blank
    int before_previous_ = ' ';
    std::string tag_keyword_;    // struct, union or enum, waiting for its word
    std::string tag_name_;       // the word after it, waiting for '{'
    int tag_line_ = 0;
    std::string last_name_;      // the last word outside parentheses and brackets
    int last_line_ = 0;
    std::string pointer_name_;   // the word right after "(*"
    int pointer_line_ = 0;
};

// The members of a struct or union body: the walk feeds it the words and
// characters inside the body (nested bodies included, whose members count
// too).  A member is the last word outside parentheses and brackets (or
// the word after "(*") before ';' or ',', or before ':' of a bit-field,
// when a word of its type came before it.
class MemberDeclarations {
public:
    void word(const std::string& w, int line, bool keyword);
    void character(int c);
    // The members found, appended to into.
    void take(std::vector<DeclaredName>& into) {
        for (DeclaredName& d : found_) into.push_back(std::move(d));
        found_.clear();
    }

private:
    void end_declarator();
    std::vector<DeclaredName> found_;
    int words_ = 0;
    bool typed_ = false;    // a member of this declaration was found: the next needs no type
    bool bit_field_ = false;
    int parens_ = 0;
    int brackets_ = 0;
    int previous_ = ' ';
    int before_previous_ = ' ';
    std::string last_name_;
    int last_line_ = 0;
    std::string pointer_name_;
    int pointer_line_ = 0;
};

}  // namespace quorix::analysis
