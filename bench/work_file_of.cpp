// For the agreement script (agreement.sh): writes the work file of one
// source as a --modern run makes it, to a path of the caller's choice (a
// run removes its work file when the source is done), and its check report
// to ERR_BASE.ERR.
//
//   work_file_of CONFIG SOURCE WORK_OUT ERR_BASE [classic] [-DNAME[=VALUE]...]
//
// With "classic" the source is preprocessed as a run without --modern
// preprocesses it, for a comparison.  Each -D defines a macro after the
// host compiler's, as the compiler's -D does.
// CONFIG is the QUORIX.CFG to read (the built one, with the host
// compiler's sections).  A fatal error is written to standard error and
// ends with status 1, leaving what was written.
#include <iostream>
#include <string>
#include <vector>

#include "common/fatal.hpp"
#include "common/run_context.hpp"
#include "driver/configuration.hpp"
#include "platform/console.hpp"
#include "preprocessor/preprocessor.hpp"

namespace {

class NoConsole final : public quorix::platform::ConsoleSink {
public:
    void write(std::string_view) override {}
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: work_file_of CONFIG SOURCE WORK_OUT ERR_BASE [classic] [-DNAME[=VALUE]...]\n";
        return 2;
    }
    bool classic = false;
    std::vector<std::string> defines;
    for (int i = 5; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "classic") {
            classic = true;
        } else if (arg.starts_with("-D")) {
            std::string definition = arg.substr(2);
            const size_t equals = definition.find('=');
            if (equals == std::string::npos)
                definition += " 1";
            else
                definition[equals] = ' ';
            defines.push_back(definition);
        }
    }
    const std::string source = argv[2];
    const size_t cut = source.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string() : source.substr(0, cut + 1);
    const std::string name = source.substr(folder.size());
    NoConsole console;
    quorix::RunContext ctx(console);
    try {
        quorix::driver::read_configuration(ctx, "", argv[1]);
        ctx.extended.modern = !classic;
        ctx.host.predefined_macros.insert(ctx.host.predefined_macros.end(), defines.begin(), defines.end());
        ctx.options.mode_flags |= quorix::MODE_ERROR_REPORT;
        quorix::preprocessor::Preprocessor preprocessor(ctx);
        preprocessor.preprocess_file(folder, name, argv[3], argv[4]);
    } catch (const quorix::FatalError& e) {
        std::cerr << e.text() << '\n';
        return 1;
    }
    return 0;
}
