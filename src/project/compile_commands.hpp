// Reading a compilation database (compile_commands.json): a JSON array of
// entries, each an object with the source "file", the "directory" the
// compiler ran in, and the compiler's "arguments" (an array of strings) or
// its "command" (one string, split as a POSIX shell's quoting does).  A
// relative "file" and the paths of the picked flags are taken relative to
// "directory"; a relative or missing "directory" is taken relative to the
// folder that holds the database.  Other members are ignored.
//
// The whole database is read and checked before anything else happens, so
// that a faulty one ends the run (with a message naming the database and
// the entry) before anything is written.
#pragma once

#include <string>
#include <vector>

#include "project/source_settings.hpp"

namespace quorix::project {

struct CompileEntry {
    int index = 0;                       // the entry's place in the database, from 1
    std::string directory;               // the folder the compiler ran in
    std::string file;                    // the source, relative to directory when it was written so
    std::vector<std::string> arguments;  // the compiler's arguments, the compiler first
    SourceSettings settings;             // the flags taken from arguments; source is file
};

// The entries of the database at path, in database order.  An entry whose
// file, taken as an absolute path, is the file of an earlier entry is left
// out (the first one stays).  A database that cannot be opened, is no JSON,
// is no array of objects, or has an entry without a "file" string, with a
// member of the wrong type, an unclosed quote in "command" or a malformed
// picked flag ends the run with a message that names the database and the
// entry.
std::vector<CompileEntry> read_compile_commands(const std::string& path);

}  // namespace quorix::project
