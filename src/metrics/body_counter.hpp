// Counting the figures of each definition while the function walk reads
// it.  The walk's passes feed a BodyCounter what they already read: the
// characters of the parameter list, the names and the runs of punctuation
// of the body and its braces.  The counter decides
// nothing about what is a function, a call or a keyword's place; it only
// counts, so the figures follow the walk's view of the work file exactly
// (code an #if leaves out is not there, macros are not expanded).
//
// Figures that need no more than the body are complete when the body ends;
// the record is then appended to the list given at construction.  What
// needs the run's functions (whether the definition is local to its file,
// which names are calls) is added when the walk's events are taken into
// the run's table (analysis/function_extraction.hpp).
#pragma once

#include <string>
#include <string_view>

#include "common/conditional_groups.hpp"
#include "metrics/function_metrics.hpp"

namespace quorix::metrics {

class BodyCounter {
public:
    // file is the source as the reports show it; groups are its #if groups
    // in line order (null when they are not known: every #if depth is 0).
    BodyCounter(std::string file, const ConditionalGroups* groups, MetricsList& out)
        : file_(std::move(file)), groups_(groups), out_(out) {}

    // A candidate's parameter list comes next.
    void begin_candidate();
    // Each character of the candidate's parenthesis group, both
    // parentheses included (comment lines left out).
    void group_char(int c);
    // The candidate is a definition: its name, the line of its
    // declaration's first name, its line as the definition report gives
    // it, and whether the analysis keeps it apart as its file's own.
    void begin_definition(std::string_view name, int first_line, int line, bool own_scope);
    // A run of body characters that are no names, numbers, braces, line
    // feeds or comment lines.
    void body_text(std::string_view text);
    // Any other character of the body that is not part of a name: a brace
    // at the brace depth after it (the body's own level is 1), the first
    // digit of a number, a line feed, or a character a pass read ahead
    // and put back.
    void body_char(int c, int brace_depth);
    // A name of the body, keywords included.
    void body_word(std::string_view word);
    // The body has ended on last_line.
    void end_body(int last_line);

    // The list the records are appended to.
    MetricsList& records() { return out_; }

private:
    void end_parameter();

    std::string file_;
    const ConditionalGroups* groups_;
    MetricsList& out_;

    // The parameter list being read.
    int group_depth_ = 0;
    int parameters_ = 0;
    std::string parameter_;  // the current declarator's first characters, blanks left out

    bool in_body_ = false;
    FunctionMetrics current_;
    int paren_depth_ = 0;
    int pending_ = 0;  // a '&' or '|' just before
};

// The deepest nesting of the #if groups (in line order) that open between
// first_line and last_line, counting only the groups opened there.
int deepest_if_nesting(const ConditionalGroups& groups, int first_line, int last_line);

}  // namespace quorix::metrics
