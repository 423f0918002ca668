// Arguments are walked in order.  One that begins with '-' is an option
// until a file argument has matched a file; from then on every argument is
// a file pattern searched inside the input directory.  Every step reads a
// found file from the folder it was found in (the input path with the
// argument's folder part); its reports are named by its name alone.  After
// the arguments come the sources of --files-from and --compile-commands.
// With --recursive, --files-from or --compile-commands sources may come
// from many folders: each is then shown, and its reports are named, by its
// path (project/source_names.hpp), in folders made under the -o folder.
#include "driver/run_driver.hpp"

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>

#include "common/culprit.hpp"
#include "common/fatal.hpp"
#include "common/format.hpp"
#include "common/messages.hpp"
#include "driver/configuration.hpp"
#include "driver/console_settings.hpp"
#include "driver/keep_going.hpp"
#include "driver/long_options.hpp"
#include "driver/options.hpp"
#include "driver/parallel_run.hpp"
#include "driver/recorded_console.hpp"
#include "driver/unchanged_run.hpp"
#include "driver/usage.hpp"
#include "analysis/work_file.hpp"
#include "exports/exports.hpp"
#include "index/index_writer.hpp"
#include "site/site.hpp"
#include "listings/conditional_listing.hpp"
#include "listings/include_tree.hpp"
#include "listings/nesting_listing.hpp"
#include "metrics/coupling.hpp"
#include "platform/directory.hpp"
#include "platform/file_times.hpp"
#include "platform/folder_tree.hpp"
#include "platform/input_file.hpp"
#include "platform/memory_use.hpp"
#include "platform/path_problem.hpp"
#include "platform/paths.hpp"
#include "preprocessor/preprocessor.hpp"
#include "project/compile_commands.hpp"
#include "project/file_list.hpp"
#include "project/source_names.hpp"
#include "reports/call_site_report.hpp"
#include "reports/call_tree_report.hpp"
#include "reports/cross_reference_report.hpp"
#include "reports/definition_report.hpp"
#include "reports/function_cross_reference.hpp"

namespace quorix::driver {

namespace {

// Every output: what a run that names no output option makes.
constexpr std::uint8_t ALL_OUTPUTS = 0xFF;
static_assert((ALL_OUTPUTS & ~WORK_FILE_OUTPUTS) == OUT_CONDITIONALS);

}  // namespace

std::string make_output_base(const std::string& output_path, const std::string& found_name) {
    std::string name = found_name;
    size_t slash = name.rfind('/');
    size_t component = slash == std::string::npos ? 0 : slash + 1;
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > component) name.erase(dot);
    return platform::listed_file_path(output_path, name);
}

namespace {

// Writes a step's files as made ahead; false when they were not made or
// cannot be written, and the step is to be done now.
bool wrote_ahead(bool prepared, const results::CapturedStep& step) {
    return prepared && step.made && step.files.write_to_disk(platform::disk_output_files());
}

// The work file of a source made ahead whose bytes are not on disk yet:
// every step that reads it was made ahead, so none reads it from disk.  A
// step done again in the turn (it failed ahead, or its files could not be
// written) reads it from disk, and a failure then leaves it in place, so it
// is written before any such step.  Results taken back from the project
// index hold no bytes of it, nor the macro facts such a step reads: the
// file is not made at all unless such a step needs it, and then both are
// made again, from the same files.
class WorkFileOnDisk {
public:
    WorkFileOnDisk(RunState& run, const FoundSource& source, const std::string& output_base,
                   const std::string& work_path)
        : run_(run), source_(source), output_base_(output_base), work_path_(work_path) {}
    void leave_bytes_for_later(const platform::CapturedOutputFiles& files, MacroFacts& facts) {
        pending_ = &files;
        facts_ = &facts;
    }
    void write_now() {
        if (pending_ == nullptr) return;
        const platform::CapturedOutputFiles* files = std::exchange(pending_, nullptr);
        platform::CapturedOutputFiles again;
        if (files->private_bytes_left_out()) files = &made_again(again);
        if (!files->write_private_to_disk(platform::disk_output_files()))
            fatal_error(MSG_WORK_FILE, work_file_culprit(run_.ctx, work_path_));
    }

private:
    const platform::CapturedOutputFiles& made_again(platform::CapturedOutputFiles& files) {
        preprocessor::Preprocessor preprocessor(run_.ctx);
        read_through_run(preprocessor, run_.shared_inputs());
        preprocessor.set_output_files(files);
        preprocessor.preprocess_file(source_.folder, source_.name, work_path_, output_base_, source_.settings);
        *facts_ = preprocessor.take_macro_facts();
        return files;
    }

    RunState& run_;
    const FoundSource& source_;
    const std::string& output_base_;
    const std::string& work_path_;
    const platform::CapturedOutputFiles* pending_ = nullptr;
    MacroFacts* facts_ = nullptr;
};

// Whether every step of the turn after the preprocessing was made ahead.
bool every_step_made_ahead(const RunContext& ctx, const results::SourceResults& r) {
    const RunOptions& o = ctx.options;
    return (!ctx.writes(OUT_INCLUDE_TREE) || r.include_tree.made) && (!o.output(OUT_NESTING) || r.nesting.made) &&
           (!o.output(FUNCTION_OUTPUTS) || r.functions_found) &&
           (!o.output(OUT_FUNCTION_XREF) || r.function_xref.made) && (!o.output(OUT_XREF) || r.xref_found);
}

// The site's lines of a source preprocessed in its turn, read while its
// work file stands (--html).
void keep_site_lines(const RunContext& ctx, const std::string& work_path, const std::string& output_base,
                     preprocessor::Preprocessor& preprocessor, results::SourceResults& r) {
    std::string text;
    if (auto in = platform::InputFile::open(work_path)) {
        std::string line;
        while (in->read_line(line)) text += line;
    }
    site::make_source_lines(ctx, text, preprocessor.take_skipped_lines(), output_base, r.site_lines);
}

// The preprocessing step: the work file (and check report) written from
// what was made ahead, else made now.  True when made ahead.
bool preprocess_in_turn(RunState& run, const FoundSource& source, const std::string& output_base,
                        TurnResults& turn, WorkFileOnDisk& work_file) {
    RunContext& ctx = run.ctx;
    const std::string work_path = ctx.options.work_directory + WORK_FILE_NAME;
    ctx.console.write(ctx.text(MSG_PROGRESS_PREPROCESS));
    results::SourceResults& r = turn.get();
    r.work_file_made = true;
    if (turn.prepared() && r.preprocessed.made) {
        using platform::CapturedOutputFiles;
        const bool later = every_step_made_ahead(ctx, r);
        const CapturedOutputFiles& files = r.preprocessed.files;
        // A work file without its bytes (results taken back) is not made
        // when no step reads it, and made with its bytes again when one
        // needs them; used otherwise, it is made now.
        const bool left_out = files.private_bytes_left_out();
        const CapturedOutputFiles::PrivateBytes bytes = !later   ? CapturedOutputFiles::PrivateBytes::Now
                                                        : left_out ? CapturedOutputFiles::PrivateBytes::Unmade
                                                                   : CapturedOutputFiles::PrivateBytes::Later;
        if ((later || !left_out) && files.write_to_disk(platform::disk_output_files(), bytes)) {
            if (later) work_file.leave_bytes_for_later(files, r.macro_facts);
            return true;
        }
    }
    preprocessor::Preprocessor preprocessor(ctx);
    read_through_run(preprocessor, run.shared_inputs());
    if (run.site_capture.enabled()) preprocessor.keep_skipped_lines();
    preprocessor.preprocess_file(source.folder, source.name, work_path, output_base, source.settings);
    r.includes = preprocessor.take_include_list();
    r.macro_definitions = preprocessor.take_macro_definitions();
    // What a worker made for the turn and the merge from its own include
    // list goes with it.
    r.made_for_run = {};
    r.macro_facts = preprocessor.take_macro_facts();
    r.site_lines = {};
    if (run.site_capture.enabled()) keep_site_lines(ctx, work_path, output_base, preprocessor, r);
    return false;
}

// The #if groups the function metrics are counted with in the turn: the
// listing's, or without it the source's own; none without the metrics.
const ConditionalGroups* metrics_groups(const RunContext& ctx, const FoundSource& source, results::SourceResults& r,
                                        ConditionalGroups& read) {
    if (!ctx.extended.wants_metrics()) return nullptr;
    if (ctx.options.output(OUT_CONDITIONALS)) return &r.conditionals;
    read = listings::read_conditional_groups(platform::listed_file_path(source.folder, source.name));
    return &read;
}

// The function walk, as made ahead or now.
void find_functions_in_turn(const RunContext& ctx, const FoundSource& source, const std::string& work_path,
                            results::SourceResults& r, bool ahead, WorkFileOnDisk& work_file) {
    ctx.console.write(ctx.text(MSG_PROGRESS_EXTRACT));
    if (ahead && r.functions_found) return;
    work_file.write_now();
    ConditionalGroups read;
    const ConditionalGroups* groups = metrics_groups(ctx, source, r, read);
    results::find_functions_in(ctx, *analysis::open_work_file(ctx, work_path), r, groups);
}

// The steps that read the work file on disk, for what was not made ahead.
void analyse_in_turn(const RunContext& ctx, const FoundSource& source, const std::string& work_path,
                     const std::string& output_base, results::SourceResults& r, bool ahead,
                     WorkFileOnDisk& work_file) {
    const RunOptions& o = ctx.options;
    if (o.output(OUT_NESTING)) {
        ctx.console.write(ctx.text(MSG_PROGRESS_NESTING));
        if (!wrote_ahead(ahead, r.nesting)) {
            work_file.write_now();
            listings::write_nesting_listing(ctx, work_path, output_base);
        }
    }
    if (o.output(FUNCTION_OUTPUTS)) find_functions_in_turn(ctx, source, work_path, r, ahead, work_file);
    std::optional<std::string> xfunc_comment;
    if (o.output(OUT_FUNCTION_XREF)) {
        ctx.console.write(ctx.text(MSG_PROGRESS_FUNCTION_XREF));
        if (!wrote_ahead(ahead, r.function_xref)) {
            work_file.write_now();
            results::CommentWatch watch(ctx);
            reports::write_function_cross_reference(ctx, watch.scanner(), work_path, output_base, r.macro_facts);
            xfunc_comment = watch.last_comment();
        }
    }
    std::optional<std::string> xref_comment;
    if (o.output(OUT_XREF)) {
        ctx.console.write(ctx.text(MSG_PROGRESS_XREF));
        if (!ahead || !r.xref_found) {
            work_file.write_now();
            xref_comment = results::find_xref_in(ctx, *analysis::open_work_file(ctx, work_path), r);
        }
    }
    // Made ahead, the work file's passes found the same comment lines.
    if (!ahead) r.trailing_comment = xref_comment ? xref_comment : xfunc_comment;
}

}  // namespace

void process_file(RunState& run, const FoundSource& source, const std::string& output_base, TurnResults& turn) {
    RunContext& ctx = run.ctx;
    if ((ctx.options.output_flags & WORK_FILE_OUTPUTS) == 0) return;
    const std::string work_path = ctx.options.work_directory + WORK_FILE_NAME;
    const RunOptions& o = ctx.options;

    // The work file is this run's alone from here to the end of the run.
    if (!run.work_folder_lock.held() && run.work_folder_lock.acquire(o.work_directory) && run.interrupts)
        run.interrupts->arm(work_path, run.work_folder_lock.descriptor());

    // What was made ahead from the work file is used only with the work
    // file it was made from.
    WorkFileOnDisk work_file(run, source, output_base, work_path);
    const bool ahead = preprocess_in_turn(run, source, output_base, turn, work_file);
    results::SourceResults& r = turn.get();
    if (ctx.writes(OUT_INCLUDE_TREE)) {
        ctx.console.write(ctx.text(MSG_PROGRESS_INCLUDE_TREE));
        if (!wrote_ahead(ahead, r.include_tree)) {
            work_file.write_now();
            listings::write_include_tree(ctx, platform::disk_output_files(), output_base, r.shown, r.includes);
        }
    }
    analyse_in_turn(ctx, source, work_path, output_base, r, ahead, work_file);

    ctx.console.write(ctx.text(MSG_PROGRESS_DONE));
    // A fatal error above leaves the work file in place.
    platform::remove_file(work_path);
}

namespace {

constexpr std::uint8_t RUN_WIDE_OUTPUTS = OUT_CALL_TREE | OUT_CALL_SITES | OUT_DEFINITIONS | OUT_XREF;

// Whether sources are shown and named by their paths.
bool shows_paths(const ExtendedOptions& x) {
    return x.recursive || !x.files_from.empty() || !x.compile_commands.empty();
}

// The file list and the database are read before the first source is
// processed, so that a faulty one ends the run before anything is written.
// The options are settled then: once a file has matched, no argument is an
// option any more.
void read_source_lists(RunState& run) {
    if (run.source_lists_read) return;
    run.source_lists_read = true;
    const ExtendedOptions& x = run.ctx.extended;
    if (!x.files_from.empty()) run.listed_sources = project::read_file_list(x.files_from);
    if (!x.compile_commands.empty()) run.compile_entries = project::read_compile_commands(x.compile_commands);
}

// What the exports asked for need collected when no output letter is
// given: the function extraction, the identifiers for --json and the site,
// the preprocessing (through the include tree step) for --include-dot and
// the site.
std::uint8_t outputs_for_exports(const RunContext& ctx) {
    const ExtendedOptions& x = ctx.extended;
    std::uint8_t needed = 0;
    if (!x.json_path.empty()) needed |= OUT_DEFINITIONS | OUT_XREF | OUT_CONDITIONALS;
    if (!x.html_path.empty() || !x.db_path.empty())
        needed |= OUT_DEFINITIONS | OUT_XREF | OUT_CONDITIONALS | OUT_INCLUDE_TREE;
    if (!x.dot_path.empty() || !x.tags_path.empty() || x.callers || !x.metrics_path.empty())
        needed |= OUT_DEFINITIONS;
    if (!x.include_dot_path.empty()) needed |= OUT_INCLUDE_TREE;
    // The include graph of the listed functions reads the call graph.
    if (!x.include_dot_path.empty() && ctx.options.mode(MODE_FUNCTION_LIST)) needed |= OUT_DEFINITIONS;
    return needed;
}

// What a file argument, and the first listed source, do to the options:
// no output option means every output (or, when exports are asked for,
// only what they need, collected and not written), and the first one puts
// the output folder in front of the run-wide reports' name.
void begin_file_argument(RunState& run) {
    RunOptions& o = run.ctx.options;
    if (o.output_flags == 0) {
        const std::uint8_t needed = outputs_for_exports(run.ctx);
        o.output_flags = needed != 0 ? needed : ALL_OUTPUTS;
        run.ctx.extended.unwritten_outputs = needed;
    }
    if (!run.first_file_argument_seen) {
        run.first_file_argument_seen = true;
        o.combined_name = o.output_path + o.combined_name;
    }
}

// The source listed as name in folder, with its settings.
FoundSource found_source(RunState& run, const std::string& folder, const std::string& name,
                         project::SourceSettings settings) {
    FoundSource source{folder, name, name, std::move(settings)};
    if (shows_paths(run.ctx.extended))
        source.shown = project::shown_source_path(platform::host_path(run.ctx.options.input_path),
                                                  platform::host_path(platform::listed_file_path(folder, name)));
    return source;
}

// The folder every report goes into is usable, asked before the first
// source, so that a run does not do all its work to lose it at the end.
void check_output_folder(const RunContext& ctx) {
    const std::string& folder = ctx.options.output_path;
    if (platform::folder_problem(folder) == platform::PathProblem::None) return;
    fatal_error(MSG_OUTPUT_OPEN, fill_text(Language::English, TXT_OUTPUT_FOLDER, folder_culprit(folder)));
}

// A source found: from now on no argument is an option.  It is processed
// in its turn.
void process_source(RunState& run, const FoundSource& source) {
    if (!run.any_file_found) check_output_folder(run.ctx);
    run.any_file_found = true;
    if (run.survey != nullptr)
        run.survey->push_back(source);
    else if (run.parallel != nullptr)
        run.parallel->add(source);
    else
        process_found_source(run, source, make_output_base(run.ctx.options.output_path, source.shown), {});
}

// Before the walk reads a folder for sources.
void before_walk(RunState& run, std::string_view core_folder, bool below) {
    if (run.parallel != nullptr) run.parallel->before_walk(core_folder, below);
}

}  // namespace

namespace {

// The conditional-compilation listing of the source, as made ahead or now.
void list_conditionals_in_turn(RunState& run, const FoundSource& source, const std::string& output_base,
                               TurnResults& turn) {
    run.ctx.console.write(run.ctx.text(MSG_PROGRESS_CONDITIONALS));
    results::SourceResults& r = turn.get();
    r.conditionals_listed = true;
    if (wrote_ahead(turn.prepared(), r.conditional_listing)) return;
    r.conditionals.clear();
    listings::write_conditional_listing(run.ctx, platform::listed_file_path(source.folder, source.name),
                                        platform::disk_output_files(), output_base,
                                        run.keeps_conditionals() ? &r.conditionals : nullptr);
}

// Whether the merge of the analysis reads a header the run writes (--modern
// reads the prototypes of the headers the source included): it must read it
// before any later turn writes it.
bool merge_reads_run_written_file(const RunContext& ctx, const results::SourceResults& r) {
    if (!ctx.extended.modern || !r.functions_found) return false;
    // The digest names each file found once.
    if (const std::optional<index::PreprocessedDigest>& digest = r.made_for_run.preprocessed_digest) {
        for (std::size_t n = 1; n < digest->found_records.size(); ++n)
            if (is_run_written_name(r.includes[digest->found_records[n]].found_path)) return true;
        return false;
    }
    for (const preprocessor::IncludeRecord& include : r.includes)
        if (!include.found_path.empty() && is_run_written_name(include.found_path)) return true;
    return false;
}

// The analysis of the source joins the run-wide tables after every earlier
// source's, beside the later turns where the run has a thread for it.
void merge_in_order(RunState& run, results::SourceResults& r, const results::MergePlace& place) {
    if (run.parallel == nullptr || merge_reads_run_written_file(run.ctx, r)) {
        if (run.parallel != nullptr) run.parallel->drain_merges();
        results::AnalysisTables tables = run.tables().analysis();
        results::merge_analysis(run.ctx, r, place, tables);
        return;
    }
    auto held = std::make_shared<results::SourceResults>(std::move(r));
    r = results::SourceResults{};
    const RunContext& ctx = run.ctx;
    results::AnalysisTables tables = run.tables().analysis();
    ParallelRun& parallel = *run.parallel;
    run.parallel->merge([&ctx, &parallel, held, place, tables]() mutable {
        results::merge_analysis(ctx, *held, place, tables, false);
        parallel.release(std::move(held));
    });
}

void take_turn(RunState& run, const FoundSource& source, const std::string& output_base,
               const PreparedLookup& prepared_lookup) {
    const RunOptions& o = run.ctx.options;
    run.ctx.console.write(run.ctx.text(TXT_PROCESSING_SOURCE) + format("%13s...    ", source.shown.c_str()));
    // The reports of a source shown with a folder go into that folder under
    // the output folder, made as needed.
    if (size_t slash = source.shown.rfind('/'); slash != std::string::npos)
        platform::create_folders(o.output_path, source.shown.substr(0, slash + 1));
    TurnResults turn(prepared_lookup, source.shown);
    if (o.output(OUT_CONDITIONALS)) list_conditionals_in_turn(run, source, output_base, turn);
    process_file(run, source, output_base, turn);
    results::SourceResults& r = turn.get();
    // --db: the project index takes the source in file order too, before
    // the merge releases its results.
    run.captured_index.begin_source(run.input_folders, source.folder, source.name, source.shown, source.settings);
    const bool work_file_made = r.work_file_made;
    if (work_file_made)
        run.captured_index.keep_preprocessed(run.input_folders, r.includes, r.macro_definitions,
                                             r.made_for_run.preprocessed_digest ? &*r.made_for_run.preprocessed_digest : nullptr);
    results::RunTables tables = run.tables();
    const results::MergePlace place = results::keep_source_results(r, source.folder, source.name, tables);
    // The analysis records point to the run's copy of the name, made by
    // the merge.
    if (work_file_made) run.captured_index.note_name_copy(run.file_names.back());
    merge_in_order(run, r, place);
}

}  // namespace

void process_found_source(RunState& run, const FoundSource& source, const std::string& output_base,
                          const PreparedLookup& prepared) {
    if (!run.ctx.extended.keep_going) return take_turn(run, source, output_base, prepared);
    try {
        take_turn(run, source, output_base, prepared);
    } catch (const FatalError& e) {
        end_failed_source(run, source, output_base, e.text(run.ctx.language));
    }
}

namespace {

void process_file_argument(RunState& run, const std::string& argument) {
    begin_file_argument(run);
    const std::string pattern = run.ctx.options.input_path + argument;
    const std::string folder(platform::pattern_folder(pattern));
    const std::vector<std::string> found = matching_files(run, run.ctx, argument);
    if (!found.empty()) read_source_lists(run);
    for (const std::string& path : found) {
        // A path found below the folder: listed names joined with '/'.
        const size_t slash = path.rfind('/');
        const std::string source_folder =
            slash == std::string::npos ? folder : platform::listed_file_path(folder, path.substr(0, slash + 1));
        const std::string name = path.substr(slash + 1);
        project::SourceSettings settings =
            project::settings_for_source(platform::listed_file_path(source_folder, name), run.ctx.extended);
        process_source(run, found_source(run, source_folder, name, std::move(settings)));
    }
}

// A line of the file list that names no file is told in its turn among
// the sources: the sources found before it are processed first.
void warn_unlisted_path(RunState& run, const std::string& path) {
    if (run.parallel != nullptr) run.parallel->drain();
    run.ctx.console.write(fill_text(run.ctx.language, TXT_WARNING_UNLISTED_FILE, path));
}

// A path of the file list names one file, relative to the -i folder like
// a file argument unless it is absolute; a path that names none is passed
// over with a warning.
void process_listed_path(RunState& run, const std::string& path) {
    const RunOptions& o = run.ctx.options;
    const std::string core = platform::host_path(path).starts_with('/') ? path : o.input_path + path;
    const std::string folder(platform::pattern_folder(core));
    before_walk(run, folder, false);
    std::optional<std::string> name = run.input_folders.find_named_file(folder, core.substr(folder.size()));
    if (!name) return warn_unlisted_path(run, path);
    project::SourceSettings settings =
        project::settings_for_source(platform::listed_file_path(folder, *name), run.ctx.extended);
    process_source(run, found_source(run, folder, *name, std::move(settings)));
}

// The file of a database entry, a host path, with the entry's settings and
// then the command line's.
void process_compile_entry(RunState& run, const project::CompileEntry& entry) {
    const std::string& file = entry.file;
    const size_t slash = file.rfind('/');
    // Its folder in the form that reaches the host unchanged.
    const std::string folder =
        slash == std::string::npos ? std::string() : platform::listed_file_path("", file.substr(0, slash + 1));
    before_walk(run, folder, false);
    std::optional<std::string> name = run.input_folders.find_named_file(folder, file.substr(slash + 1));
    if (!name) return;
    project::SourceSettings settings = entry.settings;
    project::add_command_line(settings, run.ctx.extended);
    process_source(run, found_source(run, folder, *name, std::move(settings)));
}

}  // namespace

std::vector<std::string> matching_files(RunState& run, const RunContext& ctx, const std::string& argument) {
    const std::string pattern = ctx.options.input_path + argument;
    before_walk(run, platform::pattern_folder(pattern), ctx.extended.recursive);
    if (ctx.extended.recursive) return platform::find_matching_files_below(run.input_folders, pattern);
    return run.input_folders.find_matching_files(pattern);
}

void walk_arguments(RunState& run, const std::vector<std::string>& args) {
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& argument = args[i];
        if (!argument.empty() && argument[0] == '-' && !run.any_file_found)
            i += apply_option(run, args, i) - 1;
        else
            process_file_argument(run, argument);
    }
}

std::string unmatched_arguments(const std::vector<std::string>& args, const std::string& input_path) {
    std::string named;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& argument = args[i];
        if (argument.starts_with("--")) {
            const size_t equals = argument.find('=');
            const std::string name = argument.substr(2, equals == std::string::npos ? equals : equals - 2);
            const LongOption* option = find_long_option(name);
            if (option == nullptr || !option->takes_value()) continue;
            std::string value = equals != std::string::npos ? argument.substr(equals + 1) : std::string();
            if (equals == std::string::npos && ++i < args.size()) value = args[i];
            // The lists of sources name theirs.
            if (name == "files-from" || name == "compile-commands")
                named += (named.empty() ? "" : ", ") + fill_text(Language::English, TXT_SOURCES_OF, value);
            continue;
        }
        if (argument.starts_with('-')) continue;
        named += (named.empty() ? "" : ", ") + argument;
    }
    if (named.empty()) return ENGLISH_TEXTS[TXT_NO_FILE_ARGUMENT];
    std::string text = fill_text(Language::English, TXT_NOTHING_MATCHES, named);
    if (!input_path.empty()) text += fill_text(Language::English, TXT_IN_INPUT_FOLDER, folder_culprit(input_path));
    return text;
}

void process_listed_sources(RunState& run) {
    const ExtendedOptions& x = run.ctx.extended;
    if (x.files_from.empty() && x.compile_commands.empty()) return;
    read_source_lists(run);
    begin_file_argument(run);
    for (const std::string& path : run.listed_sources) process_listed_path(run, path);
    for (const project::CompileEntry& entry : run.compile_entries) process_compile_entry(run, entry);
}

namespace {

// What make makes, made on a thread of its own beside the reports written
// before its own; none when it is not wanted or there is no thread for it.
template <class Make>
auto made_ahead(bool wanted, Make make) -> std::future<decltype(make())> {
    if (!wanted) return {};
    try {
        return std::async(std::launch::async, std::move(make));
    } catch (const std::system_error&) {
        return {};
    }
}

// What was made ahead, once made; none when it was not.
template <class T>
std::optional<T> taken(std::future<T>& ahead) {
    return ahead.valid() ? std::optional<T>(ahead.get()) : std::nullopt;
}

// --html: the .XRF report, then the site, while the drawings go on beside
// them; the tables they read are released beside the end of the run, after
// the site's own (which point into them) and once the index is written.
void write_cross_reference_and_site(RunState& run, index::IndexBeside& index,
                                    std::unique_ptr<site::SiteDrawings> drawings,
                                    std::optional<std::unique_ptr<reports::XrefRowsAhead>> xref_rows) {
    const RunContext& ctx = run.ctx;
    index.wait_for_tree();
    reports::write_cross_reference_report_keeping_tree(ctx, run.xref_tree,
                                                       xref_rows ? std::move(*xref_rows) : nullptr);
    site::write_site(ctx, std::move(drawings), run.xref_tree, run.kept_sources, run.site_capture, run.metrics,
                     run.release);
    run.open_index = index.take();
    run.release.run([&run] {
        run.functions.clear();
        run.xref_tree.clear();
    });
}

// The run-wide reports and exports, one after the other, each written only
// when its own output is asked for: a fatal error in one leaves the later
// ones unwritten.  What they read is made beside them where it can be, and
// so is the index (--db), which reads the same tables.
void write_run_wide_outputs(RunState& run) {
    const RunContext& ctx = run.ctx;
    // The site's drawings go on beside the reports before it.
    std::unique_ptr<site::SiteDrawings> drawings = site::SiteDrawings::begin(ctx, run.functions);
    // The rows of the reports after the call tree are made beside it and
    // beside each other; each report is written in its turn.
    const analysis::FunctionTable& functions = run.functions;
    const analysis::XrefTree& xref_tree = run.xref_tree;
    std::future<std::string> definition_rows = made_ahead(
        ctx.writes(OUT_DEFINITIONS), [&ctx, &functions] { return reports::definition_rows(ctx, functions); });
    std::future<std::string> call_site_rows = made_ahead(
        ctx.options.output(OUT_CALL_SITES), [&ctx, &functions] { return reports::call_site_rows(ctx, functions); });
    std::future<std::unique_ptr<reports::XrefRowsAhead>> xref_rows = made_ahead(
        ctx.writes(OUT_XREF), [&ctx, &xref_tree] { return reports::begin_cross_reference_rows(ctx, xref_tree); });
    // Fan-in needs every source's figures.
    metrics::complete_fan_in(run.metrics);
    index::IndexBeside index(ctx, run.functions, run.xref_tree, run.kept_sources, run.captured_index, run.metrics,
                             run.stored_results, run.index_stream);
    reports::write_call_tree(ctx, run.functions);
    reports::write_definition_report(ctx, run.functions, taken(definition_rows));
    reports::write_call_site_report(ctx, run.functions, taken(call_site_rows));
    exports::write_exports(ctx, run.functions, run.xref_tree, run.kept_sources, run.metrics);
    if (drawings != nullptr)
        return write_cross_reference_and_site(run, index, std::move(drawings), taken(xref_rows));
    // Nothing else reads the function table any more: it is released beside
    // the last report, once the index is written.
    std::jthread release;
    try {
        release = std::jthread([&run, &index] {
            index.wait();
            run.functions.clear();
        });
    } catch (const std::system_error&) {
        // Released at the end of the run.
    }
    // The report releases the tree.
    index.wait_for_tree();
    reports::write_cross_reference_report(ctx, run.xref_tree, xref_rows.valid() ? xref_rows.get() : nullptr);
    run.open_index = index.take();
}

}  // namespace

namespace {

// The record of this run for the index, when the index may keep one: every
// source stored, every write followed.
std::optional<index::RunRecord> record_of_run(RunState& run, const std::string& key, const RecordedConsole& recorded,
                                              int status) {
    if (run.failed_sources != 0 || !run.written_files.whole() ||
        !run.stored_results.every_source_kept(run.captured_index.sources().size()))
        return std::nullopt;
    index::RunRecord record;
    record.key = key;
    record.outputs = run.written_files.files();
    record.console = recorded.kept();
    record.status = status;
    record.recorded_ns = platform::clock_now_ns();
    record.lookups = run.stored_results.inexact_lookups();
    return record;
}

// The closing texts of the run; with --db they are shown once the index
// is committed with the run's record (a failure to commit is told in
// their place).  The exit status.
int close_run(RunState& run, RecordedConsole& recorded, const std::string& key) {
    platform::ConsoleSink& console = run.ctx.console;
    if (run.open_index != nullptr) recorded.hold();
    console.write(format("%s", run.ctx.text(MSG_PROGRESS_DONE)));
    console.write("\n\n");
    const bool failed = write_failure_summary(run);
    console.write(platform::SHOW_CURSOR);
    const int status = failed ? 1 : 0;
    if (run.open_index == nullptr) return status;
    const std::optional<index::RunRecord> record = record_of_run(run, key, recorded, status);
    run.open_index->commit(record ? &*record : nullptr);
    run.open_index.reset();
    recorded.release();
    return status;
}

}  // namespace

namespace {

// The run's tables that nothing reads any more and that can be taken out
// of it (in one move) for its releaser.
void leave_tables_to_exit(RunState& run) {
    static_assert(std::is_nothrow_move_constructible_v<metrics::MetricsList>);
    run.release.give(std::make_unique<metrics::MetricsList>(std::move(run.metrics)));
    run.release.give(run.header_texts.take_all());
}

}  // namespace

int run_quorix(platform::ConsoleSink& terminal, const std::vector<std::string>& args) {
    RecordedConsole recorded(terminal);
    ProgressConsole console(recorded);
    RunContext ctx(console);
    const RunLanguage language = run_language(args);
    ctx.language = language.language;
    ctx.language_chosen = language.chosen;
    RunState run(ctx);
    set_defaults(run);
    // --help and --version are answered before the banner, --config before
    // the configuration is read.  The look ahead searches file arguments as
    // process_file_argument does.
    const ExtendedOptions ahead = scan_options_ahead(args, [&run](const RunContext& c, const std::string& argument) {
        return !matching_files(run, c, argument).empty();
    });
    if (ahead.info_request != InfoRequest::None) {
        write_info(console, ahead.info_request);
        return 0;
    }
    if (ahead.utf8) console.use_utf8();
    console.set_mode(ahead.progress);
    // --db: a run that finds nothing changed since the one recorded in the
    // index gives that run's console and status, and writes nothing.
    if (const std::optional<int> status = replay_unchanged_run(terminal, args, ahead)) return *status;
    std::optional<platform::WrittenFiles::Scope> recording;
    if (!ahead.db_path.empty()) recording.emplace(run.written_files);
    // Made after run, so that it is undone, and can no longer remove the
    // work file, before run releases the work folder's lock; and once the
    // console's rendering is settled, so that it shows the cursor as the
    // console would.
    platform::InterruptCleanup interrupts(console.as_written(platform::SHOW_CURSOR));
    run.interrupts = &interrupts;
    // Made after interrupts: its workers are joined before the handlers go.
    ParallelRun parallel(run);
    run.parallel = &parallel;
    if (!print_banner(console, static_cast<int>(args.size()), texts_of(ctx.language))) return 1;
    read_configuration(ctx, args.empty() ? std::string() : args[0], ahead.config_path);
    // The work file is the run's own, never one of its inputs.
    run.input_folders.leave_out(ctx.options.work_directory + WORK_FILE_NAME);
    run.kept_sources.configure(ahead);
    // --db: a database that cannot be used ends the run before any work.
    run.captured_index.configure(ahead);
    ctx.keep_macro_definitions = run.captured_index.active();
    index::refuse_unusable_database(ahead);
    run.site_capture.configure(ahead);

    walk_arguments(run, args);
    process_listed_sources(run);
    parallel.drain();
    platform::release_freed_memory();
    if (!run.any_file_found) fatal_error(MSG_NO_INPUT_FILE, unmatched_arguments(args, ctx.options.input_path));

    if (ctx.options.output_flags & RUN_WIDE_OUTPUTS)
        console.write(ctx.text(TXT_TOTALLING));
    else
        console.write("\n\n");

    // The key of the run as the sources were processed.
    const std::string key = ahead.db_path.empty() ? std::string() : key_of_run(ctx, args, run.stored_results.keys());
    write_run_wide_outputs(run);
    const int status = close_run(run, recorded, key);
    // Nothing runs after: what is left to free goes with the process.
    run.release.leave_to_exit();
    leave_tables_to_exit(run);
    return status;
}

}  // namespace quorix::driver
