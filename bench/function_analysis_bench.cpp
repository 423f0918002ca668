// Extraction time against work-file size: work files of 12,500 to 100,000
// lines with one function per 20 lines (5,000 functions at the top size),
// each calling its neighbours, a library function and one function defined
// further down.  The fitted complexity shows whether the time grows
// linearly with the size; the same with the function metrics counted shows
// what they add to the extraction.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <deque>
#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/function_extraction.hpp"

namespace {

using namespace quorix;

class NullConsole final : public platform::ConsoleSink {
public:
    void write(std::string_view) override {}
};

constexpr int LINES_PER_FUNCTION = 20;

// Builds the text in memory from the function count alone, so the same line count gives the same
// text. Integer division drops any remainder: 12,500 gives 625 functions, and fewer than 20 gives
// an empty text.
std::string make_work_file(int lines) {
    const int functions = lines / LINES_PER_FUNCTION;
    std::string text;
    char line[160];
    for (int i = 0; i < functions; ++i) {
        std::snprintf(line, sizeof line, "#function %d of the module\n", i);
        text += line;
        std::snprintf(line, sizeof line, "static int function_%d(int count, char *buffer)\n{\n", i);
        text += line;
        text += "    int index, total = 0;\n";
        for (int k = 0; k < 6; ++k) {
            // Each function calls the one before it; function 0 has none and calls itself.
            std::snprintf(line, sizeof line, "    for (index = 0; index < count; index++) total += function_%d(index, buffer);\n",
                          i > 0 ? i - 1 : 0);
            text += line;
            text += "    if (total > limit) { printf(buffer, total); total = 0; }\n";
        }
        // The remainder keeps the callee among the defined functions: of 625, function 0 calls 7,
        // while function 624 wraps round to 6.
        std::snprintf(line, sizeof line, "    total += function_%d(total, buffer);\n", (i + 7) % functions);
        text += line;
        text += "    memset(buffer, 0, count);\n";
        text += "    callback = handler;\n";
        text += "    return total;\n";
        text += "}\n";
    }
    return text;
}

// The extraction of a work file of that many lines, with the function
// metrics counted on the way when with_metrics is set.
void extract_work_file(benchmark::State& state, bool with_metrics) {
    const int lines = static_cast<int>(state.range(0));
    const std::filesystem::path work = std::filesystem::temp_directory_path() / "quorix-bench-QUORIX.TMP";
    {
        std::ofstream out(work, std::ios::binary | std::ios::trunc);
        out << make_work_file(lines);
    }
    NullConsole console;
    RunContext ctx(console);
    for (const char* w : {"int", "char", "static", "for", "if", "return"}) ctx.keywords.add(w);
    const std::string file_name = "MODULE.C";
    const ConditionalGroups groups;
    for (auto _ : state) {
        analysis::Scanner scanner(ctx);
        analysis::FunctionTable table;
        metrics::MetricsList figures;
        metrics::BodyCounter counter(file_name, &groups, figures);
        analysis::extract_functions(ctx, scanner, table, file_name, work.string(), {}, {}, with_metrics ? &counter : nullptr);
        benchmark::DoNotOptimize(table.record_count());
        benchmark::DoNotOptimize(figures.size());
    }
    state.SetComplexityN(lines);
    std::filesystem::remove(work);
}

void BM_ExtractFunctions(benchmark::State& state) { extract_work_file(state, false); }
void BM_ExtractFunctionsWithMetrics(benchmark::State& state) { extract_work_file(state, true); }
BENCHMARK(BM_ExtractFunctions)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExtractFunctionsWithMetrics)->Arg(12500)->Arg(25000)->Arg(50000)->Arg(100000)->Complexity(benchmark::oN)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
