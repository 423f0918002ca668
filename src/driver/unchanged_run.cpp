// The walk for the sources runs the run's own steps (defaults,
// configuration, options, file arguments and lists) on a state of its own,
// which it drops after; the check itself is the index's.
#include "driver/unchanged_run.hpp"

#include <filesystem>

#include "common/limits.hpp"
#include "driver/configuration.hpp"
#include "driver/console_settings.hpp"
#include "driver/options.hpp"
#include "driver/run_state.hpp"
#include "index/run_record.hpp"
#include "index/source_capture.hpp"
#include "index/stored_results.hpp"
#include "platform/paths.hpp"

namespace quorix::driver {

namespace {

// Swallows whatever the walk prints, so a walk that is given up leaves no trace on the terminal
// and the ordinary run can print its own messages from the start.
class SilentConsole final : public platform::ConsoleSink {
public:
    void write(std::string_view) override {}
};

// The sources the arguments name, with the state they leave.
std::vector<FoundSource> survey_sources(RunState& run, const std::vector<std::string>& args,
                                        const ExtendedOptions& ahead) {
    RunContext& ctx = run.ctx;
    set_defaults(run);
    // args[0] is read only when there is one; with an empty argument list the reader gets an empty
    // text in its place.
    read_configuration(ctx, args.empty() ? std::string() : args[0], ahead.config_path);
    // The work directory is read here, so the defaults and the configuration have to be in place
    // first.
    run.input_folders.leave_out(ctx.options.work_directory + WORK_FILE_NAME);
    run.kept_sources.configure(ahead);
    run.captured_index.configure(ahead);
    // Depends on the configure call just above: active() is asked only once the index knows the
    // options.
    ctx.keep_macro_definitions = run.captured_index.active();
    run.site_capture.configure(ahead);
    std::vector<FoundSource> sources;
    // Set before the two walks below, because the sources they find come back through this
    // pointer.
    run.survey = &sources;
    walk_arguments(run, args);
    process_listed_sources(run);
    return sources;
}

}  // namespace

std::string stored_key(const FoundSource& source) {
    return index::source_key(source.shown, platform::host_path(platform::listed_file_path(source.folder, source.name)),
                             index::settings_text(source.settings));
}

std::string key_of_run(const RunContext& ctx, const std::vector<std::string>& args,
                       const std::vector<std::string>& keys) {
    std::error_code ec;
    // The error_code form does not throw: when the current folder cannot be found, folder is empty
    // and the key is made with that.
    const std::string folder = std::filesystem::current_path(ec).string();
    return index::run_key(index::results_settings(ctx), args, folder, keys);
}

std::optional<int> replay_unchanged_run(platform::ConsoleSink& terminal, const std::vector<std::string>& args,
                                        const ExtendedOptions& ahead) {
    if (ahead.db_path.empty()) return std::nullopt;
    try {
        SilentConsole silent;
        RunContext ctx(silent);
        const RunLanguage language = run_language(args);
        // The language goes into ctx before RunState is built on it and before the survey collects
        // settings.
        ctx.language = language.language;
        ctx.language_chosen = language.chosen;
        RunState run(ctx);
        const std::vector<FoundSource> sources = survey_sources(run, args, ahead);
        if (sources.empty()) return std::nullopt;
        std::vector<std::string> keys;
        keys.reserve(sources.size());
        // One key for each source found, repeats included, in the order of the walk.
        for (const FoundSource& source : sources) keys.push_back(stored_key(source));
        // The check gets a fresh InputFolders, not run.input_folders, from which the survey has
        // left out the work file.
        platform::InputFolders folders;
        const std::optional<index::RecordedRun> recorded =
            index::unchanged_run(ahead.db_path, key_of_run(ctx, args, keys), keys, folders);
        if (!recorded) return std::nullopt;
        terminal.write(recorded->console);
        return recorded->status;
    } catch (...) {
        // The ordinary run meets the same trouble and tells it.
        return std::nullopt;
    }
}

}  // namespace quorix::driver
