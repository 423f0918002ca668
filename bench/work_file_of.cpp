// For the agreement script (agreement.sh): writes the work file of one
// source as a --modern run makes it, to a path of the caller's choice (a
// run removes its work file when the source is done), and its check report
// to ERR_BASE.ERR.
//
//   work_file_of CONFIG SOURCE WORK_OUT ERR_BASE [classic] [-DNAME[=VALUE]...]
//   work_file_of CONFIG --entry=DATABASE:N WORK_OUT ERR_BASE
//
// CONFIG is the QUORIX.CFG to read (the built one, with the host
// compiler's sections).  With "classic" the source is preprocessed as a run
// without --modern preprocesses it, for a comparison; each -D sets a macro
// as --define does.  The second form preprocesses the source of entry N
// (from 1) of a compilation database with the entry's settings, as
// --compile-commands does.  A fatal error is written to standard error and
// ends with status 1, leaving what was written.
#include <iostream>
#include <string>
#include <vector>

#include "common/fatal.hpp"
#include "common/macro_setting.hpp"
#include "common/run_context.hpp"
#include "driver/configuration.hpp"
#include "platform/console.hpp"
#include "platform/paths.hpp"
#include "preprocessor/preprocessor.hpp"
#include "project/compile_commands.hpp"
#include "project/source_settings.hpp"

namespace {

class NoConsole final : public quorix::platform::ConsoleSink {
public:
    void write(std::string_view) override {}
};

struct Source {
    std::string folder;
    std::string name;
    quorix::project::SourceSettings settings;
};

Source split(const std::string& path) {
    const size_t cut = path.find_last_of('/');
    Source source;
    source.folder = cut == std::string::npos ? std::string() : path.substr(0, cut + 1);
    source.name = path.substr(source.folder.size());
    source.settings.source = path;
    return source;
}

// The source of entry N of the database given as DATABASE:N.
Source database_entry(const std::string& value) {
    const size_t colon = value.rfind(':');
    const std::string database = value.substr(0, colon);
    const int index = std::stoi(value.substr(colon + 1));
    for (const quorix::project::CompileEntry& entry : quorix::project::read_compile_commands(database)) {
        if (entry.index != index) continue;
        Source source = split(entry.file);
        source.folder = quorix::platform::listed_file_path("", source.folder);
        source.settings = entry.settings;
        return source;
    }
    throw quorix::FatalError("no entry " + std::to_string(index) + " in " + database);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: work_file_of CONFIG SOURCE|--entry=DATABASE:N WORK_OUT ERR_BASE [classic] "
                     "[-DNAME[=VALUE]...]\n";
        return 2;
    }
    NoConsole console;
    quorix::RunContext ctx(console);
    try {
        const std::string what = argv[2];
        Source source = what.starts_with("--entry=") ? database_entry(what.substr(8)) : split(what);
        bool classic = false;
        for (int i = 5; i < argc; ++i) {
            const std::string arg = argv[i];
            if (arg == "classic") {
                classic = true;
            } else if (arg.starts_with("-D")) {
                if (auto setting = quorix::parse_define(arg.substr(2))) source.settings.macros.push_back(*setting);
            }
        }
        quorix::driver::read_configuration(ctx, "", argv[1]);
        ctx.extended.modern = !classic;
        ctx.options.mode_flags |= quorix::MODE_ERROR_REPORT;
        quorix::preprocessor::Preprocessor preprocessor(ctx);
        preprocessor.preprocess_file(source.folder, source.name, argv[3], argv[4], source.settings);
    } catch (const quorix::FatalError& e) {
        std::cerr << e.text() << '\n';
        return 1;
    }
    return 0;
}
