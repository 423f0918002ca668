// For the agreement script (agreement.sh): writes the work file of one
// source as a --modern run makes it, to a path of the caller's choice (a
// run removes its work file when the source is done), and its check report
// to ERR_BASE.ERR.
//
//   work_file_of CONFIG SOURCE WORK_OUT ERR_BASE [classic]
//
// With "classic" the source is preprocessed as a run without --modern
// preprocesses it, for a comparison.
// CONFIG is the QUORIX.CFG to read (the built one, with the host
// compiler's sections).  A fatal error is written to standard error and
// ends with status 1, leaving what was written.
#include <iostream>
#include <string>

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
    if (argc != 5 && !(argc == 6 && std::string(argv[5]) == "classic")) {
        std::cerr << "usage: work_file_of CONFIG SOURCE WORK_OUT ERR_BASE [classic]\n";
        return 2;
    }
    const std::string source = argv[2];
    const size_t cut = source.find_last_of('/');
    const std::string folder = cut == std::string::npos ? std::string() : source.substr(0, cut + 1);
    const std::string name = source.substr(folder.size());
    NoConsole console;
    quorix::RunContext ctx(console);
    try {
        quorix::driver::read_configuration(ctx, "", argv[1]);
        ctx.extended.modern = argc == 5;
        ctx.options.mode_flags |= quorix::MODE_ERROR_REPORT;
        quorix::preprocessor::Preprocessor preprocessor(ctx);
        preprocessor.preprocess_file(folder, name, argv[3], argv[4]);
    } catch (const quorix::FatalError& e) {
        std::cerr << e.text() << '\n';
        return 1;
    }
    return 0;
}
