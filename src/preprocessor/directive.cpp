// The directive table.  It is short and read once per directive line, so
// it is searched in order.
#include "preprocessor/internal/directive.hpp"

namespace quorix::preprocessor {

namespace {

struct DirectiveName {
    std::string_view name;
    Directive kind;
};

constexpr DirectiveName DIRECTIVE_NAMES[] = {
    {"include", Directive::Include}, {"define", Directive::Define}, {"undef", Directive::Undef},
    {"if", Directive::If},           {"ifdef", Directive::Ifdef},   {"ifndef", Directive::Ifndef},
    {"elif", Directive::Elif},       {"else", Directive::Else},     {"endif", Directive::Endif},
    {"line", Directive::Line},       {"pragma", Directive::Pragma}, {"error", Directive::Error},
};

}  // namespace

Directive directive_kind(std::string_view name) {
    for (const DirectiveName& d : DIRECTIVE_NAMES)
        if (d.name == name) return d.kind;
    return Directive::Unknown;
}

}  // namespace quorix::preprocessor
