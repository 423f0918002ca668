/*
 * Scans the raw arguments for the settings that shape console output, and filters each console
 * write through a progress mode. The scans let the last valid value win and pass over wrong ones
 * in silence. On the write side, write() and as_written() rest on the same mode rules, so the text
 * reported as written matches the text sent to the terminal.
 */
#include "driver/console_settings.hpp"

#include "platform/environment.hpp"

namespace quorix::driver {

namespace {

// Calls take(value) for each value of the long option name in args, in
// order: "--name=value" and "--name value".
template <class Take>
void each_value(const std::vector<std::string>& args, std::string_view name, Take&& take) {
    const std::string joined = "--" + std::string(name) + "=";
    for (size_t i = 1; i < args.size(); ++i) {
        // The joined spelling is tested first; the separate one is the same string less its "=".
        // Stepping over a value keeps it from being read as an option itself, and a bare name at
        // the end of args yields nothing.
        if (args[i].starts_with(joined))
            take(std::string_view(args[i]).substr(joined.size()));
        else if (args[i] == joined.substr(0, joined.size() - 1) && i + 1 < args.size())
            take(std::string_view(args[++i]));
    }
}

}  // namespace

RunLanguage run_language(const std::vector<std::string>& args, const std::optional<std::string>& environment_value) {
    RunLanguage result;
    if (environment_value)
        if (std::optional<Language> named = language_named(*environment_value)) result = {*named, true};
    // This runs after the environment value so that an argument overrides it. An unknown name
    // leaves the result alone: "--lang=en --lang=xx" stays English.
    each_value(args, "lang", [&](std::string_view value) {
        if (std::optional<Language> named = language_named(value)) result = {*named, true};
    });
    return result;
}

bool plain_progress(const std::vector<std::string>& args) {
    bool plain = false;
    each_value(args, "progress", [&](std::string_view value) {
        if (value == "plain" || value == "screen" || value == "none") plain = value == "plain";
    });
    return plain;
}

RunLanguage run_language(const std::vector<std::string>& args) {
    return run_language(args, platform::environment_variable("QUORIX_LANG"));
}

namespace {

// Length of the escape sequence at text[at] ("\e[" parameters, then one
// final byte), or 0 when none starts there.
size_t escape_length(std::string_view text, size_t at) {
    if (text[at] != '\x1b' || at + 1 >= text.size() || text[at + 1] != '[') return 0;
    size_t end = at + 2;
    while (end < text.size() && static_cast<unsigned char>(text[end]) >= 0x20 &&
           static_cast<unsigned char>(text[end]) <= 0x3F)
        ++end;
    // A sequence cut off by the end of the text counts up to that end, so no part of it is shown.
    // A complete "\e[2J" gives 4.
    return end < text.size() ? end + 1 - at : text.size() - at;
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string plain_line(std::string_view bytes) {
    // Tested on the raw bytes, because the loop below would strip the sequence that marks such a
    // write.
    if (bytes.ends_with("\x1b[14D")) return {};
    std::string line;
    bool blank_pending = false;
    for (size_t i = 0; i < bytes.size();) {
        if (size_t n = escape_length(bytes, i)) {
            i += n;
            continue;
        }
        const char c = bytes[i++];
        if (is_blank(c)) {
            // A blank is only remembered here and written once a visible character follows, which
            // drops it at the end; while line is empty it is forgotten, which drops it at the
            // start. "\n a \r\n b\n" becomes "a b".
            blank_pending = !line.empty();
            continue;
        }
        if (blank_pending) line.push_back(' ');
        blank_pending = false;
        line.push_back(c);
    }
    return line;
}

std::string ProgressConsole::shown(std::string_view bytes) const {
    switch (mode_) {
        case Progress::Screen: return std::string(bytes);
        case Progress::None: return {};
        case Progress::Plain: {
            std::string line = plain_line(bytes);
            if (!line.empty()) line.push_back('\n');
            return line;
        }
    }
    return {};
}

void ProgressConsole::write(std::string_view bytes) {
    if (mode_ == Progress::Screen) return terminal_.write(bytes);
    const std::string text = shown(bytes);
    if (!text.empty()) terminal_.write(text);
}

std::string ProgressConsole::as_written(std::string_view bytes) const { return terminal_.as_written(shown(bytes)); }

}  // namespace quorix::driver
