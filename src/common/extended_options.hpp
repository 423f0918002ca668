// The settings of the long options (--name, --name=value).  They live beside
// RunOptions in the RunContext: RunOptions keeps the record of the classic
// letters, this record everything the long options add.  A run without long
// options leaves every field at its start value, and each field at its start
// value means the classic behaviour.  Values are kept as the user wrote them;
// the steps that use them put them in the form they need.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "common/macro_setting.hpp"

namespace quorix {

// What --progress asks the console to show: the classic screen (texts
// that overwrite each other in place), one plain line per source and step,
// or nothing but errors.
enum class Progress { Screen, Plain, None };

// What --help and --version ask for instead of a run.
enum class InfoRequest { None, Help, Version };

struct ExtendedOptions {
    InfoRequest info_request = InfoRequest::None;  // --help, --version: the first one given

    std::string config_path;                 // --config: read in place of the QUORIX.CFG found
    std::vector<std::string> include_dirs;   // --include-dir, in command-line order
    std::vector<MacroSetting> macros;        // --define / --undefine, in command-line order
    std::string files_from;                  // --files-from: a list of sources, "-" standard input
    bool recursive = false;                  // --recursive: patterns match in the folders below too
    std::string compile_commands;            // --compile-commands: a compile_commands.json
    bool modern = false;                     // --modern (implied by --compile-commands): today's C, as the host compiler reads it
    bool keep_going = false;                 // --keep-going (implied by --modern): a failing source ends that source only
    unsigned jobs = 0;                       // --jobs: sources prepared at a time; 0 for one per processor

    // Outputs for today's tools, written from the run's results.
    bool utf8 = false;             // --utf8: reports and console texts in UTF-8
    std::string json_path;         // --json: the run as one JSON document
    std::string dot_path;          // --dot: the call graph in Graphviz DOT
    std::string include_dot_path;  // --include-dot: the include graph in Graphviz DOT
    bool callers = false;          // --callers: the run-wide callers report (.CLR)
    std::string tags_path;         // --tags: a tags file for vi and Vim
    std::string db_path;           // --db: the project index, an SQLite database
    bool tags_prototypes = false;  // --tags-prototypes: prototypes in the tags file too
    bool dot_all = false;          // --dot-all: the call graph shows undefined names and macros too
    bool include_dot_system = false;  // --include-dot-system: every system header its own node
    std::string html_path;         // --html: a static site of the sources, functions and #if structure
    std::string metrics_path;      // --metrics: the figures of every function definition as CSV

    // Outputs collected for the exports but not written: a run that asks
    // for exports and no output letter writes only the exports.
    std::uint8_t unwritten_outputs = 0;

    // The function metrics are counted for --metrics, --json and --html alone.
    bool wants_metrics() const {
        return !metrics_path.empty() || !json_path.empty() || !html_path.empty() || !db_path.empty();
    }

    // The macros used in function bodies and the names other than functions
    // that the sources declare are kept in the run's tables for the exports
    // alone.
    bool wants_declared_names() const {
        return !json_path.empty() || !dot_path.empty() || !include_dot_path.empty() || callers ||
               !tags_path.empty() || !db_path.empty() || !html_path.empty() || !metrics_path.empty();
    }

    // The console.
    std::string language;                // --lang: "ja" or "en" (empty: QUORIX_LANG, else ja)
    Progress progress = Progress::Screen;  // --progress

    bool operator==(const ExtendedOptions&) const = default;
};

}  // namespace quorix
