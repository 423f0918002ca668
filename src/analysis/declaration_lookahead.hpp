// The reading of today's C (--modern) at a candidate whose deciding
// character is a letter: the text after a parameter list does not make a
// definition by itself being a word.  The look ahead reads on, without
// moving the stream, to the first '{', ';', ',' or '=' outside
// parentheses and tells what the candidate is:
//
// - a word followed by a parenthesis group after a word or '*' that could
//   be a type (SEC("tp") int handler(void), ACPI_MODULE_NAME("x") followed
//   by a declaration): the candidate is a macro that stands before the real
//   declaration, which the walk finds next;
// - only attribute-like words, with or without their groups, then '{'
//   (lockit(int *l) __acquires(l) {): a definition; but where the
//   candidate's group only names things and a later group declares
//   parameters (__acquires(q) f(int t) {), the candidate is a macro;
// - ';', ',' or '=' first (kf(int) __ksym;): a prototype, unless the
//   parameter list is a list of names and declarations of them follow up
//   to a '{' (an old-style definition);
// - the end of the file first (module_init(a) module_exit(b)), a typedef
//   or the body of a struct, union or enum (ACPI_MODULE_NAME("x") followed
//   by typedef struct h { ... } H;): no function.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input_file.hpp"

namespace quorix::analysis {

enum class CandidateVerdict { Definition, Prototype, NotFunction };

struct LookaheadRules {
    // The keyword list's answer for a word.
    std::function<bool(std::string_view)> is_keyword;
    // A word that stands for an attribute with its parenthesis group (the
    // compiler's own words, function-like macros in force).
    std::function<bool(std::string_view)> is_attribute;
    // The names of an old-style parameter list, or empty when the list is
    // not one.
    std::vector<std::string> parameter_names;
    // The candidate's group may be a parameter list: no item of it is a
    // number (__printf(7, 8) is an attribute of what follows).
    bool group_may_be_parameters = true;
    // The candidate's group declares parameters (declares_parameters).
    bool group_declares = true;
};

// Whether a group text (its parentheses included) surely declares
// parameters: an item of it holds two words, a keyword or a '*'
// ((int *l), (void)); a list of plain names ((lock)) may be a macro's
// arguments.
bool declares_parameters(std::string_view group, const std::function<bool(std::string_view)>& is_keyword);

// Whether a parameter group text (its parentheses included) may be a
// parameter list: none of its items starts with a digit, and outside its
// brackets it holds no operator of an expression (&, ->, + ...).
bool may_be_parameter_list(std::string_view group);

// Reads from just after the deciding letter first_letter (already read);
// the stream is left where it was.
CandidateVerdict judge_candidate(platform::InputFile& in, int first_letter, const LookaheadRules& rules);

// The names of a parameter list text (its parentheses included) when it
// is a list of plain names, none a keyword; empty otherwise.
std::vector<std::string> old_style_parameters(std::string_view group,
                                              const std::function<bool(std::string_view)>& is_keyword);

}  // namespace quorix::analysis
