// The walk over a work file that finds functions, shared by every pass that
// looks at functions (the extraction of definitions, prototypes and calls,
// and the per-function cross-reference).  The walk decides what is a
// function; the passes decide what to do with its characters through hooks.
//
// Outer loop: at brace depth 0 an identifier start begins a candidate; a
// '#' starts comment text up to the end of its line.  A candidate is a name
// that is no keyword and is followed (after blanks) by '('.  Its balanced
// parenthesis group is read; then the first '{', letter, '_', ';' or ','
// decides: ';' or ',' makes a prototype, anything else a definition.  The
// search passes over __attribute__ ((...)), __attribute ((...)),
// __asm__ (...), __asm (...), asm (...) and __declspec (...) with their
// balanced parentheses, so that int die(void) __attribute__((noreturn));
// is a prototype; such a word without '(' decides like any letter.  For a
// definition the text up to the first '{' is read and then the body, at
// depth 1, up to the brace that closes it.  After every candidate the walk
// resumes just after the name, at the name's line, so the outer loop reads
// the parameter list and the body again (at depth above 0 inside the body,
// where no candidate starts).
//
// A '#' inside the group, during the search for the deciding character, in
// the text before '{' and in the body is comment text too: it is read with
// read_comment_line and reported through on_comment_line, never given to a
// character hook, and so never decides anything.
//
// When the file ends inside the group, before the deciding character or
// before the '{', the walk of the file ends (on_cut_short); what the hooks
// did so far stays.
//
// The walk also notes the word static at brace depth 0: it stands for the
// declaration that goes on up to the next ';' or the '}' that closes a
// block at depth 0, so a candidate knows whether it was declared static.
// Likewise it notes the line of the first name of that declaration, where
// a definition's text begins (its return type, or its name when it has
// none).
//
// With --modern the walk reads today's C:
// - blanks, tabs and line feeds may stand between a name and its '(';
// - no candidate starts in a typedef, in an initializer (after '=' at
//   depth 0) or at a name that is a function-like macro where it stands,
//   whose group is passed over like an attribute's (a '=' in it,
//   ATOMIC_FETCH_OP(xor, ^=), starts no initializer);
//   an object-like macro whose replacement holds static counts as static;
// - a name in parentheses after a word or '*' and followed by a group is a
//   candidate too (int (name)(int x) {, lua_State *(newstate)(void);), and
//   the word before it is then no candidate where no type keyword came
//   before it (u32 (get)(void), but int HANDLER(name)(int x) names
//   HANDLER);
// - an initializer ends at static, extern or typedef, as no initializer
//   holds them (its ';' may stand in lines #if leaves out);
// - the search for the deciding character passes over parenthesis groups
//   and function-like macros with their groups; '=' decides a prototype;
// - a deciding letter is judged by the look ahead of
//   declaration_lookahead.hpp, which may find that the candidate is no
//   function at all;
// - the walk goes on after the prototype's parameter list, or after the
//   definition's body, instead of reading them again from the name.
#pragma once

#include <string>
#include <string_view>

#include "analysis/declaration_lookahead.hpp"
#include "analysis/outer_declarations.hpp"
#include "analysis/scanner.hpp"
#include "common/macro_facts.hpp"
#include "platform/input_file.hpp"

namespace quorix::analysis {

// Where a comment line was met.
enum class WalkStage { Outer, Group, Deciding, Header, Body };

class FunctionWalker {
public:
    explicit FunctionWalker(Scanner& scanner) : scanner_(scanner), modern_(scanner.modern()) {}
    virtual ~FunctionWalker() = default;
    FunctionWalker(const FunctionWalker&) = delete;
    FunctionWalker& operator=(const FunctionWalker&) = delete;

    // Walks one work file from its first character to its end, starting at
    // line 1 and brace depth 0.
    void walk(platform::InputFile& in);
    // What the preprocessing told of the source's macros (--modern); none
    // by default.
    void set_macro_facts(const MacroFacts* facts) { facts_ = facts; }
    // --modern: the typedefs, tags and variables the walk found, in the
    // order found.
    // Struct and union members (kind m) come after the others.
    std::vector<DeclaredName> take_declared_names();

protected:
    Scanner& scanner() { return scanner_; }
    int brace_depth() const { return brace_depth_; }
    // The candidate's name (a copy: hooks may read other identifiers).
    const std::string& candidate_name() const { return candidate_name_; }
    // The candidate's name as the source spells it (uncut).
    const std::string& candidate_spelling() const { return candidate_spelling_; }
    // The line on which the candidate's name stands.
    int resume_line() const { return resume_line_; }
    // Whether the declaration of the candidate began with static.
    bool declared_static() const { return declared_static_; }
    // The line of the first name of the candidate's declaration.
    int declaration_line() const { return declaration_line_; }

    // A candidate has passed the parenthesis test; the group comes next.
    virtual void on_candidate() {}
    // Each character of the balanced group, both parentheses included,
    // after a line feed has been counted.  The hook may read on through
    // identifier characters and blanks.
    virtual void on_group_char(int /*c*/, platform::InputFile& /*in*/) {}
    // A comment line was read (pending_comment holds its text; the line is
    // counted).
    virtual void on_comment_line(WalkStage /*stage*/) {}
    // Each character of the search for the deciding character, once its
    // line feed is counted (the attributes passed over included; braces are
    // counted only outside them); the deciding character is the last one.
    virtual void on_deciding_char(int /*c*/) {}
    // The deciding character was ';' or ','; the current line is its line.
    virtual void on_prototype() {}
    // The candidate is a definition; the current line is the line of the
    // deciding character.  The text before '{' and the body follow.
    virtual void on_definition() {}
    // --modern: the candidate's group has been read, but it is neither.
    virtual void on_not_function() {}
    // Each character before the definition's '{' (the deciding character
    // first, given again), after count_line_and_brace.  The '{' itself goes
    // to no hook.
    virtual void on_header_char(int /*c*/, platform::InputFile& /*in*/) {}
    // Each character of the body after '{', after count_line_and_brace; the
    // closing brace is the last one.  Runs of characters that are no name
    // or number characters, no '#', no brace and no line feed come through
    // on_body_text instead, after they have been read.
    virtual void on_body_char(int /*c*/, platform::InputFile& /*in*/) {}
    virtual void on_body_text(std::string_view /*text*/) {}
    // The body has ended (at its closing brace or at the end of the file).
    virtual void on_body_end() {}
    // The file ended inside the group, before the deciding character or
    // before the '{'; the walk ends.
    virtual void on_cut_short() {}

private:
    // Each returns false when the file ended where that ends the walk.
    bool walk_candidate(platform::InputFile& in, bool after_type_paren);
    // A balanced parenthesis group, its '(' first: the candidate's
    // (characters to on_group_char) or an attribute's in the search for the
    // deciding character (to on_deciding_char).
    bool read_group(platform::InputFile& in, WalkStage stage);
    int find_deciding_char(platform::InputFile& in);
    enum class AttributeSkip { NotAttribute, Skipped, FileEnded };
    // At a word of the search for the deciding character (put back): when
    // it is an attribute word followed by '(', reads it and its balanced
    // group; otherwise reads nothing.
    AttributeSkip skip_attribute(platform::InputFile& in);
    bool read_header(platform::InputFile& in);
    void read_body(platform::InputFile& in);
    bool comment_line(platform::InputFile& in, WalkStage stage);
    void resume(platform::InputFile& in);
    // --modern
    // An initializer holds no storage class: at static, extern or typedef
    // the declaration has ended without its ';' (int m = <#if lines left
    // out> static int setup(void) {).
    void end_initializer_at_storage_class();
    void note_declaration_word(int line);
    void member_step(int c, platform::InputFile& in);
    bool starts_candidate(platform::InputFile& in);
    // Whether a '(' follows, after blanks and line feeds (counted then).
    bool group_follows(platform::InputFile& in);
    // At the '(' after a name: whether "( name ) (" follows, the name no
    // keyword (u32 (get)(void): u32 is the return type).
    bool parenthesized_name_ahead(platform::InputFile& in);
    // Just after a name that stands right after a '(' that follows a word
    // or '*': whether ") (" follows; reads the ')' when it does.
    bool starts_parenthesized_candidate(platform::InputFile& in);
    bool is_function_like_macro(std::string_view word) const;
    CandidateVerdict judge(platform::InputFile& in, int decider);
    bool walk_definition(platform::InputFile& in, int decider);
    // Whether a word of a declaration surely gives it a type: a keyword
    // but the storage classes, specifiers and qualifiers (a word that is
    // no keyword may be a macro: LUA_API lua_Number (tonumber)(int i)).
    bool types_declaration(std::string_view word) const;
    void end_declaration() {
        declared_static_ = declared_typedef_ = in_initializer_ = declaration_typed_ = false;
        declaration_line_ = 0;
    }

    Scanner& scanner_;
    int brace_depth_ = 0;
    std::string candidate_name_;
    std::string candidate_spelling_;
    platform::InputFile::Position resume_position_ = 0;
    int resume_line_ = 0;
    bool declared_static_ = false;
    const bool modern_;
    const MacroFacts* facts_ = nullptr;
    bool declared_typedef_ = false;
    bool in_initializer_ = false;
    OuterDeclarations outer_;
    MemberDeclarations members_;
    bool in_members_ = false;  // inside the body of a struct or union at the outer level
    std::vector<DeclaredName> member_names_;
    std::string group_text_;  // --modern: the candidate's group, for the look ahead
    platform::InputFile::Position group_end_ = 0;
    int group_end_line_ = 0;
    int declaration_line_ = 0;  // 0 until the declaration's first name
    int last_outer_ = 0;        // --modern: the last character at depth 0 but blanks
    bool paren_after_type_ = false;  // --modern: it is a '(' after a word or '*'
    bool declaration_typed_ = false;  // --modern: a word of this declaration gave it a type
    bool typed_before_word_ = false;  // --modern: one did before the word just read
};

}  // namespace quorix::analysis
