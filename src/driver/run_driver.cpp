// Arguments are walked in order.  One that begins with '-' is an option
// until a file argument has matched a file; from then on every argument is
// a file pattern searched inside the input directory.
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
#include "platform/paths.hpp"
#include "preprocessor/preprocessor.hpp"
#include "reports/call_site_report.hpp"
#include "reports/call_tree_report.hpp"
#include "reports/cross_reference_report.hpp"
#include "reports/definition_report.hpp"
#include "reports/function_cross_reference.hpp"

namespace quorix::driver {

std::string make_output_base(const std::string& output_path, const std::string& found_name) {
    std::string name = found_name;
    size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.erase(dot);
    return output_path + name;
}

void process_file(RunState& run, const std::string& found_name, const std::string& output_base) {
    RunContext& ctx = run.ctx;
    run.kept_sources.begin_source(ctx, found_name);
    if ((ctx.options.output_flags & 0x7F) == 0) return;

    // The analysis records point to this copy of the name.
    const std::string& file_name_copy = run.save_file_name(found_name);
    const std::string work_path = ctx.options.work_directory + WORK_FILE_NAME;
    const RunOptions& o = ctx.options;

    ctx.console.write(MessageTable[MSG_PROGRESS_PREPROCESS]);
    preprocessor::Preprocessor preprocessor(ctx);
    preprocessor.preprocess_file(found_name, work_path, output_base);
    // The include tree listing releases the list; the exports keep a copy.
    run.kept_sources.keep_includes(preprocessor.include_list());

    if (o.output(OUT_INCLUDE_TREE)) {
        ctx.console.write(MessageTable[MSG_PROGRESS_INCLUDE_TREE]);
        listings::write_include_tree(ctx, work_path, output_base, file_name_copy, preprocessor.include_list());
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
    if (o.output_flags == 0) o.output_flags = 0xFF;
    if (!run.first_file_argument_seen) {
        run.first_file_argument_seen = true;
        o.combined_name = o.output_path + o.combined_name;
    }
    for (const std::string& found : platform::find_matching_files(o.input_path + argument)) {
        run.any_file_found = true;
        run.ctx.console.write(format("\n現在処理中のプログラム　%13s...    ", found.c_str()));
        std::string output_base = make_output_base(o.output_path, found);
        if (o.output(OUT_CONDITIONALS)) listings::write_conditional_listing(run.ctx, found, output_base);
        process_file(run, found, output_base);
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
    const ExtendedOptions ahead = scan_options_ahead(args, [](const RunContext& c, const std::string& argument) {
        return !platform::find_matching_files(c.options.input_path + argument).empty();
    });
    if (ahead.info_request != InfoRequest::None) {
        write_info(console, ahead.info_request);
        return 0;
    }
    if (ahead.utf8) console.use_utf8();
    if (!print_banner(console, static_cast<int>(args.size()))) return 1;
    read_configuration(ctx, args.empty() ? std::string() : args[0], ahead.config_path);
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
    console.write("\x1b[>5l");
    return 0;
}

}  // namespace quorix::driver
