// The directive table.  It is short and read once per directive line, so
// it is searched in order.
#include "preprocessor/internal/directive.hpp"

namespace quorix::preprocessor {

namespace {

// Maps a directive's name to its kind by comparing it with each table entry in turn; entries
// flagged modern_only match only when the caller asks for modern rules.
struct DirectiveName {
    std::string_view name;
    Directive kind;
    bool modern_only = false;
};

// Names are compared whole and case-sensitively, so "include" cannot match "include_next" and the
// order is free. "ident" and "sccs" share one kind.
constexpr DirectiveName DIRECTIVE_NAMES[] = {
    {"include", Directive::Include}, {"define", Directive::Define},        {"undef", Directive::Undef},
    {"if", Directive::If},           {"ifdef", Directive::Ifdef},          {"ifndef", Directive::Ifndef},
    {"elif", Directive::Elif},       {"else", Directive::Else},            {"endif", Directive::Endif},
    {"line", Directive::Line},       {"pragma", Directive::Pragma},        {"error", Directive::Error},
    {"warning", Directive::Warning, true}, {"ident", Directive::Ident, true}, {"sccs", Directive::Ident, true},
    {"include_next", Directive::IncludeNext, true},
};

}  // namespace

Directive directive_kind(std::string_view name, bool modern) {
    for (const DirectiveName& d : DIRECTIVE_NAMES)
        if (d.name == name && (modern || !d.modern_only)) return d.kind;
    // Without modern, "warning" ends here just like a misspelt or empty name.
    return Directive::Unknown;
}

}  // namespace quorix::preprocessor
