// The directive names: one table from the name that follows "#" to the
// kind of directive, read by the directive dispatch and by the reader of
// skipped groups alike.  Names are compared whole, case included; a name
// that is not in the table is Directive::Unknown.  #include_next,
// #warning, #ident and #sccs exist with --modern only.
#pragma once

#include <cstdint>
#include <string_view>

namespace quorix::preprocessor {

enum class Directive : std::uint8_t {
    Unknown,
    Include,
    Define,
    Undef,
    If,
    Ifdef,
    Ifndef,
    Elif,
    Else,
    Endif,
    Line,
    Pragma,
    Error,
    Warning,
    Ident,  // #ident and #sccs
    IncludeNext,
};

Directive directive_kind(std::string_view name, bool modern = false);

}  // namespace quorix::preprocessor
