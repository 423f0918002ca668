// A macro set or removed before a source is read: --define / --undefine on
// the command line, -D / -U in a compile command.  The text of a define is
// NAME, NAME=VALUE, NAME(PARAMS) or NAME(PARAMS)=VALUE; without '=' the
// value is 1, with an empty value after '=' the macro is defined empty.
// PARAMS are identifiers separated by commas, blanks allowed around them,
// the last one may be "..." or "name..." (variadic).  The settings keep
// command-line order, since a later one overrides an earlier one.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace quorix {

struct MacroSetting {
    enum class Kind { Define, Undefine };

    Kind kind = Kind::Define;
    std::string name;
    bool function_like = false;
    std::vector<std::string> parameters;  // as written, "..." or "name..." last
    std::string value;                    // the replacement text of a define

    // The rest of the directive line that has this effect: after "#define "
    // it is "NAME VALUE" or "NAME(a,b) VALUE"; after "#undef " it is "NAME".
    std::string directive_text() const;

    bool operator==(const MacroSetting&) const = default;
};

// Reads the text of a define; nothing when it is malformed: no name, a
// name that is no identifier, a bad parameter list, anything but '=' after
// the name or list, or a line break anywhere (it would end the directive).
std::optional<MacroSetting> parse_define(std::string_view text);

// Reads the text of an undefine, which must be one identifier.
std::optional<MacroSetting> parse_undefine(std::string_view text);

}  // namespace quorix
