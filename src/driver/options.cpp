// Options are taken letter by letter; flag letters accumulate, while t, i,
// o, O and f take the rest of the argument as their value.  An argument
// that begins with "--" is a long option (long_options.cpp).
#include "driver/options.hpp"

#include "common/culprit.hpp"
#include "common/fatal.hpp"
#include "common/format.hpp"
#include "common/messages.hpp"
#include "driver/configuration.hpp"
#include "driver/long_options.hpp"
#include "driver/run_state.hpp"

namespace quorix::driver {

void set_defaults(RunState& run) {
    RunOptions& o = run.ctx.options;
    std::string work = o.work_directory;
    o = RunOptions{};
    // The whole-struct assignment above wipes this field too, which is why it was copied out
    // first.
    o.work_directory = work;
    run.ctx.extended = ExtendedOptions{};
    run.ctx.function_list.clear();
    run.any_file_found = false;
    run.first_file_argument_seen = false;
}

bool print_banner(platform::ConsoleSink& console, int word_count, const TextTable& texts) {
    console.write(platform::HIDE_CURSOR);
    console.write(texts[TXT_CONSOLE_BANNER]);
    // On this return the cursor stays hidden.
    if (word_count != 1) return true;
    // The help lines lie one after another in the table; an empty entry must follow the last one,
    // as nothing else ends the loop.
    for (int i = MSG_HELP_FIRST; texts[i][0] != '\0'; ++i) console.write(format("%s\n", texts[i]));
    console.write(platform::SHOW_CURSOR);
    return false;
}

namespace {

// A directory prefix: empty, or ending with '\'.
std::string directory_argument(const std::string& rest) {
    // A bare "-i" stays empty instead of turning into "\", the root; "-isrc" gives "src\".
    if (rest.empty() || rest.back() == '\\') return rest;
    return rest + '\\';
}

void apply_tree_depth(RunOptions& o, const std::string& digits) {
    int value = 0;
    for (char c : digits) {
        if (c < '0' || c > '9') fatal_error(MSG_OPTION_ERROR, fill_text(Language::English, TXT_DEPTH_DIGITS, "-t" + digits));
        // Growth stops above 99, so value cannot pass 999 or overflow, yet later characters are
        // still checked. "1234" goes 1, 12, 123, skips the 4 and is capped to 99.
        if (value <= 99) value = value * 10 + (c - '0');
    }
    if (value > 99) value = 99;
    // "-t" and "-t0" keep the depth set before but still turn the call tree on.
    if (value != 0) o.tree_depth = value;
    o.output_flags |= OUT_CALL_TREE;
}

}  // namespace

// "-dxt5" sets two output flags, then t takes "5" and ends the argument. Letters before an unknown
// one have already taken effect when the error is raised, and a lone "-" changes nothing.
void parse_option_argument(RunState& run, const std::string& argument) {
    RunOptions& o = run.ctx.options;
    for (size_t i = 1; i < argument.size(); ++i) {
        // At the last letter this is substr(size()), which is valid and gives an empty value.
        std::string rest = argument.substr(i + 1);
        switch (argument[i]) {
            case 'c': o.mode_flags |= MODE_COMMENTS; break;
            case 'C': o.mode_flags |= MODE_NO_NESTED_COMMENTS; break;
            case 'E': o.mode_flags |= MODE_ERROR_REPORT; break;
            case 'h': o.mode_flags |= MODE_RIGHT_ALIGN; break;
            case 's': o.mode_flags |= MODE_WHOLE_STRUCT_NAMES; break;
            case 'd': o.output_flags |= OUT_DEFINITIONS; break;
            case 'I': o.output_flags |= OUT_INCLUDE_TREE; break;
            case 'm': o.output_flags |= OUT_CONDITIONALS; break;
            case 'n': o.output_flags |= OUT_NESTING; break;
            case 'u': o.output_flags |= OUT_CALL_SITES; break;
            case 'x': o.output_flags |= OUT_XREF; break;
            case 'X': o.output_flags |= OUT_FUNCTION_XREF; break;
            case 't': apply_tree_depth(o, rest); return;
            case 'i': o.input_path = directory_argument(rest); return;
            case 'o': o.output_path = directory_argument(rest); return;
            case 'O': o.combined_name = rest; return;
            case 'f':
                if (!o.mode(MODE_FUNCTION_LIST)) read_function_list(run.ctx, rest);
                return;
            default:
                fatal_error(MSG_OPTION_ERROR,
                            format(ENGLISH_TEXTS[TXT_UNKNOWN_LETTER], argument.substr(i, 1).c_str(), argument.c_str()));
        }
    }
}

size_t apply_option(RunState& run, const std::vector<std::string>& args, size_t index) {
    // Tested first, since the letter parser would refuse the second '-' as an unknown letter.
    if (args[index].starts_with("--")) return apply_long_option(run.ctx.extended, args, index);
    parse_option_argument(run, args[index]);
    return 1;
}

namespace {

class DiscardConsole final : public platform::ConsoleSink {
public:
    void write(std::string_view) override {}
};

}  // namespace

// Options pass through the same apply_option as in the real run, so both agree on how many
// arguments each one uses.
ExtendedOptions scan_options_ahead(const std::vector<std::string>& args, const FileArgumentMatches& matches) {
    DiscardConsole console;
    RunContext ctx(console);
    RunState run(ctx);
    set_defaults(run);
    // With the list taken as read, -f reads nothing.
    ctx.options.mode_flags |= MODE_FUNCTION_LIST;
    for (size_t i = 1; i < args.size();) {
        const std::string& argument = args[i];
        if (argument.empty() || argument[0] != '-') {
            // An argument that matches no file is passed over, so a --help after it is still
            // found. The match sees the options applied so far, such as an earlier -i.
            if (matches(ctx, argument)) break;
            ++i;
            continue;
        }
        try {
            // Steps by 2 past "--name value", so that the value is not taken for a file argument.
            i += apply_option(run, args, i);
        } catch (const FatalError&) {
            // Settings gathered before the refused argument are still returned.
            break;
        }
        if (ctx.extended.info_request != InfoRequest::None) break;
    }
    return ctx.extended;
}

}  // namespace quorix::driver
