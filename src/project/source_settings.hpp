// What one source is preprocessed with besides the classic configuration:
// its include folders by kind, the macros set before it is read, the files
// read before it, and whether the configured [include] folders are
// searched.  A record is made for a source named on the command line (from
// the long options) and for every entry of a compilation database (from
// the entry's compiler flags).
//
// Folders are directory prefixes, so that a header's path is the prefix
// followed by its name: those typed by the user in the form of the
// [include] entries (ending with '\', or with the '/' they were given),
// those of a compilation database in the host's form (ending with '/').
#pragma once

#include <string>
#include <vector>

#include "common/extended_options.hpp"
#include "common/run_context.hpp"
#include "common/texts.hpp"

namespace quorix::project {

// One folder of the include search, and whether it is one of the configured
// [include] folders: a header found there is known by its name as written,
// while one found in any other folder is known by the folder and the name,
// so that the quoted includes it makes are looked for beside it first.
struct SearchFolder {
    std::string prefix;
    bool configured = false;

    bool operator==(const SearchFolder&) const = default;
};

struct SourceSettings {
    std::string source;                        // the path of the source file
    std::vector<std::string> quote_dirs;       // -iquote: for "..." names only
    std::vector<std::string> include_dirs;     // -I, --include-dir
    std::vector<std::string> system_dirs;      // -isystem
    std::vector<std::string> after_dirs;       // -idirafter: after every other folder
    std::vector<MacroSetting> macros;          // -D and -U, --define and --undefine, in order
    std::vector<std::string> forced_includes;  // -include: read before the source's first line, in order,
                                               // each as written
    std::string working_folder;                // the compiler's folder (a prefix, or empty): a forced
                                               // include is looked for there before the search
    bool no_standard_dirs = false;             // -nostdinc: the [include] folders are not searched

    // The folders searched, in order, after the including file's own folder:
    // for a "..." name the -iquote folders first; then -I, -isystem, the
    // configured [include] folders unless no_standard_dirs, -idirafter.
    std::vector<std::string> search_dirs(bool quoted, const IncludePathList& configured) const;
    // The same folders, each marked whether it is a configured one.
    std::vector<SearchFolder> search_folders(bool quoted, const IncludePathList& configured) const;

    bool operator==(const SourceSettings&) const = default;
};

// A folder in the prefix form of SourceSettings: a folder as the user
// typed it ends with '\' (or the '/' it was given with), one of the host's
// (from a compilation database) with '/'.
std::string directory_prefix(const std::string& folder);
std::string host_folder_prefix(const std::string& folder);

// The settings of a source named on the command line: the --include-dir
// folders and the --define / --undefine macros of options.
SourceSettings settings_for_source(const std::string& source, const ExtendedOptions& options);

// Adds the command line's folders and macros after those settings already
// holds (a database entry's own), so that the command line has the last
// word on a macro.
void add_command_line(SourceSettings& settings, const ExtendedOptions& options);

// Takes the flags the preprocessor needs from a compiler's arguments
// (arguments[0] is the compiler): -I, -iquote, -isystem, -idirafter,
// -include (each joined, "-Idir", or separate, "-I dir"), -D, -U and
// -nostdinc.  Folders are taken relative to directory, which becomes the
// working folder, and kept in the host's form; forced includes are kept as
// written.  The values of other
// flags known to take a separate value (-o, -MF, -imacros ...) are passed
// over with them; every other argument is ignored.  Returns an empty text,
// or the reason why a flag is malformed (a value missing at the end, a -D
// or -U that is no macro definition), in language.
std::string add_compile_flags(SourceSettings& settings, const std::vector<std::string>& arguments,
                              const std::string& directory, Language language = Language::Japanese);

}  // namespace quorix::project
