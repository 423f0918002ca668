// --tags=FILE: a tags file in the extended ctags format that vi and Vim
// read, so that an editor jumps from a call to its definition.  After the
// !_TAG_ header lines comes one line per definition record (kind f, with
// "file:" for a file-local function) and one per function with a prototype
// of its own at its prototype place (kind p):
//
//     name<TAB>path<TAB>line;"<TAB>kind[<TAB>file:]
//
// The address is the line number.  Paths are those the sources were read
// from, relative to the folder of the tags file (absolute ones stay
// absolute), as Vim looks them up.  Lines are sorted by their bytes, so the
// file is marked sorted.  Names and paths are the bytes of the sources and
// of the file system: they are never converted.
#pragma once

#include <string>

#include "analysis/function_table.hpp"
#include "common/run_context.hpp"
#include "exports/call_graph.hpp"
#include "exports/kept_sources.hpp"

namespace quorix::exports {

std::string tags_text(const CallGraph& graph, const KeptSources& sources, const std::string& tags_path);

// Writes the tags file when --tags is given.
void write_tags(const RunContext& ctx, const CallGraph& graph, const KeptSources& sources);

}  // namespace quorix::exports
