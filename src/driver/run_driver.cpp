// Arguments are walked in order.  One that begins with '-' is an option
// until a file argument has matched a file; from then on every argument is
// a file pattern searched inside the input directory.  Every step reads a
// found file from the folder it was found in (the input path with the
// argument's folder part); its reports are named by its name alone.
#include "driver/run_driver.hpp"

#include "common/fatal.hpp"
#include "common/format.hpp"
#include "common/messages.hpp"
#include "driver/configuration.hpp"
#include "driver/options.hpp"
#include "driver/usage.hpp"
#include "analysis/function_extraction.hpp"
#include "analysis/xref_collection.hpp"
#include "exports/exports.hpp"
#include "listings/conditional_listing.hpp"
#include "listings/include_tree.hpp"
#include "listings/nesting_listing.hpp"
#include "platform/directory.hpp"
#include "platform/input_file.hpp"
#include "platform/paths.hpp"
#include "preprocessor/preprocessor.hpp"
#include "reports/call_site_report.hpp"
#include "reports/call_tree_report.hpp"
#include "reports/cross_reference_report.hpp"
#include "reports/definition_report.hpp"
#include "reports/function_cross_reference.hpp"

namespace quorix::driver {

namespace {

// Every output: what a run that names no output option makes.
constexpr std::uint8_t ALL_OUTPUTS = 0xFF;
// The outputs made from the work file: all but the conditional-compilation
// listing, which reads the source itself.  The preprocessor runs for a file
// only when one of them is asked for.
constexpr std::uint8_t WORK_FILE_OUTPUTS = OUT_CALL_TREE | OUT_NESTING | OUT_CALL_SITES | OUT_DEFINITIONS | OUT_XREF |
                                           OUT_FUNCTION_XREF | OUT_INCLUDE_TREE;
static_assert((ALL_OUTPUTS & ~WORK_FILE_OUTPUTS) == OUT_CONDITIONALS);

}  // namespace

std::string make_output_base(const std::string& output_path, const std::string& found_name) {
    std::string name = found_name;
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return platform::listed_file_path(output_path, name);
}

void process_file(RunState& run, const std::string& source_folder, const std::string& found_name,
                  const std::string& output_base) {
    RunContext& ctx = run.ctx;
    run.kept_sources.begin_source(ctx, run.input_folders, source_folder, found_name);
    if ((ctx.options.output_flags & WORK_FILE_OUTPUTS) == 0) return;

    // The analysis records point to this copy of the name.
    const std::string& file_name_copy = run.save_file_name(found_name);
    const std::string work_path = ctx.options.work_directory + WORK_FILE_NAME;
    const RunOptions& o = ctx.options;

    // The work file is this run's alone from here to the end of the run.
    if (!run.work_folder_lock.held() && run.work_folder_lock.acquire(o.work_directory) && run.interrupts)
        run.interrupts->arm(work_path, run.work_folder_lock.descriptor());

    ctx.console.write(MessageTable[MSG_PROGRESS_PREPROCESS]);
    preprocessor::Preprocessor preprocessor(ctx);
    preprocessor.set_input_opener([&run](const std::string& path, platform::InputKind kind) {
        return platform::InputFile::open(path, kind, run.input_folders);
    });
    preprocessor.preprocess_file(source_folder, found_name, work_path, output_base);
    // The include tree listing releases the list; the exports keep a copy.
    run.kept_sources.keep_includes(run.input_folders, preprocessor.include_list());

    if (o.output(OUT_INCLUDE_TREE)) {
        ctx.console.write(MessageTable[MSG_PROGRESS_INCLUDE_TREE]);
        preprocessor::IncludeList includes = preprocessor.take_include_list();
        listings::write_include_tree(ctx, work_path, output_base, file_name_copy, includes);
    }
    if (o.output(OUT_NESTING)) {
        ctx.console.write(MessageTable[MSG_PROGRESS_NESTING]);
        listings::write_nesting_listing(ctx, work_path, output_base);
    }
    if (o.output(OUT_CALL_TREE | OUT_CALL_SITES | OUT_DEFINITIONS)) {
        ctx.console.write(MessageTable[MSG_PROGRESS_EXTRACT]);
        analysis::extract_functions(ctx, run.scanner, run.functions, file_name_copy, work_path);
    }
    if (o.output(OUT_FUNCTION_XREF)) {
        ctx.console.write(MessageTable[MSG_PROGRESS_FUNCTION_XREF]);
        reports::write_function_cross_reference(ctx, run.scanner, file_name_copy, work_path, output_base);
    }
    if (o.output(OUT_XREF)) {
        ctx.console.write(MessageTable[MSG_PROGRESS_XREF]);
        analysis::collect_cross_references(ctx, run.scanner, run.xref_tree, file_name_copy, work_path);
    }

    ctx.console.write(MessageTable[MSG_PROGRESS_DONE]);
    // A fatal error above leaves the work file in place.
    platform::remove_file(work_path);
}

namespace {

constexpr std::uint8_t RUN_WIDE_OUTPUTS = OUT_CALL_TREE | OUT_CALL_SITES | OUT_DEFINITIONS | OUT_XREF;

void process_file_argument(RunState& run, const std::string& argument) {
    RunOptions& o = run.ctx.options;
    if (o.output_flags == 0) o.output_flags = ALL_OUTPUTS;
    if (!run.first_file_argument_seen) {
        run.first_file_argument_seen = true;
        o.combined_name = o.output_path + o.combined_name;
    }
    const std::string pattern = o.input_path + argument;
    const std::string folder(platform::pattern_folder(pattern));
    for (const std::string& found : run.input_folders.find_matching_files(pattern)) {
        run.any_file_found = true;
        run.ctx.console.write(format("\n現在処理中のプログラム　%13s...    ", found.c_str()));
        std::string output_base = make_output_base(o.output_path, found);
        if (o.output(OUT_CONDITIONALS))
            listings::write_conditional_listing(run.ctx, platform::listed_file_path(folder, found), output_base);
        process_file(run, folder, found, output_base);
    }
}

}  // namespace

void walk_arguments(RunState& run, const std::vector<std::string>& args) {
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& argument = args[i];
        if (!argument.empty() && argument[0] == '-' && !run.any_file_found)
            i += apply_option(run, args, i) - 1;
        else
            process_file_argument(run, argument);
    }
}

int run_quorix(platform::ConsoleSink& console, const std::vector<std::string>& args) {
    RunContext ctx(console);
    RunState run(ctx);
    set_defaults(run);
    // --help and --version are answered before the banner, --config before
    // the configuration is read.  The look ahead searches file arguments as
    // process_file_argument does.
    const ExtendedOptions ahead = scan_options_ahead(args, [&run](const RunContext& c, const std::string& argument) {
        return !run.input_folders.find_matching_files(c.options.input_path + argument).empty();
    });
    if (ahead.info_request != InfoRequest::None) {
        write_info(console, ahead.info_request);
        return 0;
    }
    if (ahead.utf8) console.use_utf8();
    // Made after run, so that it is undone, and can no longer remove the
    // work file, before run releases the work folder's lock; and once the
    // console's rendering is settled, so that it shows the cursor as the
    // console would.
    platform::InterruptCleanup interrupts(console.as_written(platform::SHOW_CURSOR));
    run.interrupts = &interrupts;
    if (!print_banner(console, static_cast<int>(args.size()))) return 1;
    read_configuration(ctx, args.empty() ? std::string() : args[0], ahead.config_path);
    // The work file is the run's own, never one of its inputs.
    run.input_folders.leave_out(ctx.options.work_directory + WORK_FILE_NAME);
    run.kept_sources.configure(ahead);
    ctx.kept_conditionals = run.kept_sources.conditional_sink();

    walk_arguments(run, args);
    if (!run.any_file_found) fatal_error(MSG_NO_INPUT_FILE);

    if (ctx.options.output_flags & RUN_WIDE_OUTPUTS)
        console.write("\n\n現在、全てのファイルの集計処理中...    ");
    else
        console.write("\n\n");

    // Each writes only when its own output is asked for.
    reports::write_call_tree(ctx, run.functions);
    reports::write_definition_report(ctx, run.functions);
    reports::write_call_site_report(ctx, run.functions);
    exports::write_exports(ctx, run.functions, run.xref_tree, run.kept_sources);
    reports::write_cross_reference_report(ctx, run.xref_tree);

    console.write(format("%s", MessageTable[MSG_PROGRESS_DONE]));
    console.write("\n\n");
    console.write(platform::SHOW_CURSOR);
    return 0;
}

}  // namespace quorix::driver
