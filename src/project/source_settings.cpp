/*
 * Builds the record of folders, macros and forced includes that one source is preprocessed with,
 * and derives the include search order from it. The settings come from the command line's options
 * or from a compiler's argument list, where each argument is matched against a table of flags and
 * its value is handed to apply_flag. These functions append to the record's vectors without
 * clearing them, so the order of calls decides the order of folders and macros, and a call
 * repeated on one record doubles its entries.
 */
#include "project/source_settings.hpp"

#include <string_view>

#include "common/fatal.hpp"
#include "common/format.hpp"
#include "platform/host_path_forms.hpp"

namespace quorix::project {

namespace {

// The kinds of flag that carry a value; -nostdinc carries none and is handled in add_compile_flags
// before the table is searched.
enum class Flag { QuoteDir, IncludeDir, SystemDir, AfterDir, ForcedInclude, Define, Undefine };

struct PickedFlag {
    std::string_view spelling;
    Flag flag;
};

// The flags taken from a compile command.  No spelling is the beginning of
// another one, so the first that begins an argument is its flag.
constexpr PickedFlag PICKED_FLAGS[] = {
    {"-iquote", Flag::QuoteDir},   {"-isystem", Flag::SystemDir}, {"-idirafter", Flag::AfterDir},
    {"-include", Flag::ForcedInclude}, {"-I", Flag::IncludeDir},  {"-D", Flag::Define},
    {"-U", Flag::Undefine},
};

// Flags that are ignored but take the next argument as their value, which
// must not be read as a flag of its own ("-Xclang -include -Xclang x.h").
constexpr std::string_view SEPARATE_VALUE_FLAGS[] = {
    "-o",       "-x",          "-MF",         "-MT",         "-MQ",     "-imacros", "-isysroot", "-iprefix",
    "-iwithprefix", "-iwithprefixbefore", "-imultilib", "-Xclang", "-Xpreprocessor", "-Xassembler", "-Xlinker",
    "-arch",    "-target",     "-aux-info",   "--param",     "-L",      "-l",
};

// The whole argument has to be equal, so a joined form such as "-ofile" does not match and does
// not swallow the argument after it.
bool takes_separate_value(std::string_view argument) {
    for (std::string_view flag : SEPARATE_VALUE_FLAGS)
        if (argument == flag) return true;
    return false;
}

// Applies one picked flag; the reason when its value is malformed.
std::string apply_flag(SourceSettings& s, Flag flag, std::string_view spelling, const std::string& value,
                       const std::string& directory, Language language) {
    // Called only by the folder cases, so a macro or a forced include is not turned into a path.
    // With directory "/p" the value "inc" gives "/p/inc/".
    auto folder = [&] { return host_folder_prefix(platform::join_host_path(directory, value)); };
    switch (flag) {
        case Flag::QuoteDir: s.quote_dirs.push_back(folder()); break;
        case Flag::IncludeDir: s.include_dirs.push_back(folder()); break;
        case Flag::SystemDir: s.system_dirs.push_back(folder()); break;
        case Flag::AfterDir: s.after_dirs.push_back(folder()); break;
        case Flag::ForcedInclude: s.forced_includes.push_back(value); break;
        case Flag::Define:
        case Flag::Undefine: {
            // Both kinds go into one vector, because a -U cancels only what stands before it:
            // "-DA=1 -UA" and "-UA -DA=1" must stay different.
            auto setting = flag == Flag::Define ? parse_define(value) : parse_undefine(value);
            // spelling is copied into a string because a string_view does not promise the closing
            // zero that c_str() gives.
            if (!setting) return format(texts_of(language)[TXT_FLAG_BAD_MACRO], std::string(spelling).c_str(), value.c_str());
            s.macros.push_back(*setting);
            break;
        }
    }
    return {};
}

}  // namespace

std::string host_folder_prefix(const std::string& folder) {
    // An empty folder becomes "/", the root, so a caller for whom empty means no folder has to
    // test for that first.
    if (!folder.empty() && folder.back() == '/') return folder;
    return folder + '/';
}

std::string directory_prefix(const std::string& folder) {
    // Either separator at the end is kept: "inc/" stays as it is, while "inc" becomes "inc\".
    if (!folder.empty() && (folder.back() == '\\' || folder.back() == '/')) return folder;
    return folder + '\\';
}

std::vector<SearchFolder> SourceSettings::search_folders(bool quoted, const IncludePathList& configured) const {
    std::vector<SearchFolder> folders;
    auto add = [&](const std::vector<std::string>& prefixes, bool from_configuration) {
        // Nothing is compared with the folders already listed, so a folder given twice is listed
        // twice.
        for (const std::string& prefix : prefixes) folders.push_back({prefix, from_configuration});
    };
    if (quoted) add(quote_dirs, false);
    add(include_dirs, false);
    add(system_dirs, false);
    if (!no_standard_dirs) add(configured, true);
    add(after_dirs, false);
    return folders;
}

std::vector<std::string> SourceSettings::search_dirs(bool quoted, const IncludePathList& configured) const {
    std::vector<std::string> dirs;
    // search_folders returns a fresh vector that lives as long as the loop, so its prefixes can be
    // moved out instead of copied.
    for (SearchFolder& folder : search_folders(quoted, configured)) dirs.push_back(std::move(folder.prefix));
    return dirs;
}

SourceSettings settings_for_source(const std::string& source, const ExtendedOptions& options) {
    SourceSettings settings;
    settings.source = source;
    add_command_line(settings, options);
    return settings;
}

void add_command_line(SourceSettings& settings, const ExtendedOptions& options) {
    for (const std::string& dir : options.include_dirs) settings.include_dirs.push_back(directory_prefix(dir));
    settings.macros.insert(settings.macros.end(), options.macros.begin(), options.macros.end());
}

std::string add_compile_flags(SourceSettings& settings, const std::vector<std::string>& arguments,
                              const std::string& directory, Language language) {
    // Without this test an empty directory would make the root the working folder.
    if (!directory.empty()) settings.working_folder = host_folder_prefix(directory);
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "-nostdinc") {
            settings.no_standard_dirs = true;
            continue;
        }
        if (takes_separate_value(argument)) {
            // The value is stepped over unread. When the flag is the last argument, i just passes
            // the end and the loop stops without an error.
            ++i;
            continue;
        }
        for (const PickedFlag& picked : PICKED_FLAGS) {
            if (!argument.starts_with(picked.spelling)) continue;
            std::string value;
            // "-DA=1" gives the value "A=1" from the argument itself, and "-D" followed by "A=1"
            // gives the same from the next one. A lone "-D" at the end is the missing value
            // reported below.
            if (argument.size() > picked.spelling.size()) {
                value = argument.substr(picked.spelling.size());
            } else {
                if (i + 1 >= arguments.size())
                    return fill_text(language, TXT_FLAG_NO_VALUE, picked.spelling);
                value = arguments[++i];
            }
            std::string error = apply_flag(settings, picked.flag, picked.spelling, value, directory, language);
            // The first malformed flag ends the reading; what the flags before it added stays in
            // settings.
            if (!error.empty()) return error;
            break;
        }
    }
    return {};
}

}  // namespace quorix::project
