// --tags=FILE: a tags file in the extended ctags format that vi, Vim and
// the editors that read ctags' files understand, so that an editor jumps
// from a use to its definition.  After the !_TAG_ header lines comes one
// line per definition record (kind f, with "file:" for a file-local
// function), one per name the run found besides functions (--modern: d
// macros, t typedefs, s/u/g struct, union and enum tags, m members, v
// variables) and,
// with --tags-prototypes, one per function with a prototype of its own at
// its prototype place (kind p):
//
//     name<TAB>path<TAB>/^text$/;"<TAB>kind<TAB>line:N[<TAB>file:]
//
// Every place is the line of the name.  Paths are those the sources were
// read from, relative to the folder of the tags file (absolute ones stay
// absolute), as Vim looks them up.  Names are whole, and they and paths
// are the bytes of the sources and of the file system: never converted.
#pragma once

#include <string>

#include "analysis/function_table.hpp"
#include "common/run_context.hpp"
#include "exports/call_graph.hpp"
#include "exports/kept_sources.hpp"

namespace quorix::exports {

std::string tags_text(const CallGraph& graph, const KeptSources& sources, const std::string& tags_path,
                      bool with_prototypes);

// Writes the tags file when --tags is given.
void write_tags(const RunContext& ctx, const CallGraph& graph, const KeptSources& sources);

}  // namespace quorix::exports
