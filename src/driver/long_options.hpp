// The long options: one table row per option with its name, the placeholder
// of its value (empty for a flag), the handler that stores it in the
// ExtendedOptions and its line of the --help summary.  A new option is one
// more row and, when it needs one, one more field of ExtendedOptions.
//
// "--name=value" gives the value after the first '='; "--name value" takes
// the next argument as the value, whatever it begins with, for an option
// that requires one.  Names are matched exactly (no abbreviations, so that a
// later option never makes an earlier abbreviation ambiguous).  An unknown
// name, a missing value and a value given to a flag are the option error
// with its classic text; a value its handler refuses is the option error
// naming the option and the value.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "common/extended_options.hpp"

namespace quorix::driver {

// One use of a long option, as its handler sees it.
struct LongOptionUse {
    std::string_view name;  // without the leading "--"
    std::string value;      // empty for a flag

    // Ends the run with the option error naming "--name=value".
    [[noreturn]] void reject() const;
    // The value, or reject() when it is empty.
    const std::string& non_empty_value() const;
};

using LongOptionHandler = void (*)(ExtendedOptions& settings, const LongOptionUse& use);

struct LongOption {
    std::string_view name;        // without the leading "--"
    std::string_view value_name;  // placeholder shown in the help; empty: a flag without value
    LongOptionHandler apply;
    std::string_view help;

    bool takes_value() const { return !value_name.empty(); }
};

// Every long option, in the order the help lists them.
std::span<const LongOption> long_options();

// The row of name (without "--"), or null.
const LongOption* find_long_option(std::string_view name);

// Applies args[index], which begins with "--", to settings.  Returns the
// number of arguments used: 2 when the value was the next argument, else 1.
size_t apply_long_option(ExtendedOptions& settings, const std::vector<std::string>& args, size_t index);

// The text of the option error that names one option's value.
std::string named_option_error(std::string_view name, std::string_view value);

}  // namespace quorix::driver
