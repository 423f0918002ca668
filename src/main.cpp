// Entry point: runs QUORIX and turns a fatal error into its console text
// and exit status 1.
#include <new>
#include <string>
#include <vector>

#include "common/fatal.hpp"
#include "common/messages.hpp"
#include "driver/console_settings.hpp"
#include "driver/run_driver.hpp"
#include "platform/console.hpp"
#include "platform/memory_use.hpp"

int main(int argc, char** argv) {
    quorix::platform::keep_freed_memory_small();
    quorix::platform::Console console(quorix::platform::Console::detect_mode());
    std::vector<std::string> args(argv, argv + argc);
    // Failures are told in the run's language.
    const quorix::Language language = quorix::driver::run_language(args).language;
    std::string text;
    try {
        return quorix::driver::run_quorix(console, args);
    } catch (const quorix::FatalError& e) {
        text = e.text(language);
    } catch (const std::bad_alloc&) {
        text = quorix::texts_of(language)[quorix::MSG_WORK_MEMORY];
    }
    // With --progress=plain the failure is one plain line; otherwise (none
    // included) it is written as always.
    quorix::driver::ProgressConsole shown(console);
    if (quorix::driver::plain_progress(args)) shown.set_mode(quorix::Progress::Plain);
    shown.write(text);
    shown.write("\n\n");
    shown.write(quorix::platform::SHOW_CURSOR);
    return 1;
}
