// How the console speaks to the user: the language of the run's texts,
// known before anything is written (even an option error in front of
// --lang is told in the language --lang asks for), and the progress
// console of --progress, which shows the classic screen, plain lines or
// nothing of the texts the run writes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "common/extended_options.hpp"
#include "common/texts.hpp"
#include "platform/console.hpp"

namespace quorix::driver {

// The language of a run: the last valid --lang of args (from args[1]),
// else the language environment_value names (QUORIX_LANG), else
// Japanese.  chosen tells whether either named one.
struct RunLanguage {
    Language language = Language::Japanese;
    bool chosen = false;
};
RunLanguage run_language(const std::vector<std::string>& args, const std::optional<std::string>& environment_value);

// The run's language from args and the environment.
RunLanguage run_language(const std::vector<std::string>& args);

// Whether the last valid --progress of args asks for plain lines, so that
// the failure that ends a run is told as one plain line too.
bool plain_progress(const std::vector<std::string>& args);

// A console in front of the real one.  Screen hands every write on as it
// is.  Plain turns each write into one line: escape sequences are taken
// out, blanks and line feeds at both ends dropped and runs of blanks made
// one, and a write that only updates the name area of a progress text
// (ending with a cursor-left of 14, the call tree's root names) or is left
// empty is not shown; nothing clears the screen or moves the cursor.  None
// shows nothing: errors reach the real console on their own way.
class ProgressConsole final : public platform::ConsoleSink {
public:
    explicit ProgressConsole(platform::ConsoleSink& terminal) : terminal_(terminal) {}

    void set_mode(Progress mode) { mode_ = mode; }

    void write(std::string_view bytes) override;
    std::string as_written(std::string_view bytes) const override;
    void use_utf8() override { terminal_.use_utf8(); }

private:
    std::string shown(std::string_view bytes) const;

    platform::ConsoleSink& terminal_;
    Progress mode_ = Progress::Screen;
};

// A write's text as a plain line (without its line feed); empty when the
// write shows nothing in a plain console.
std::string plain_line(std::string_view bytes);

}  // namespace quorix::driver
