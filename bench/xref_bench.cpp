// Cross-reference collection and writing for names that first occur in
// ascending order, the order that makes an unbalanced search tree a chain.
// The time should grow near-linearly with the number of names.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "analysis/scanner.hpp"
#include "analysis/xref_collection.hpp"
#include "analysis/xref_tree.hpp"
#include "bench_support.hpp"
#include "common/format.hpp"
#include "common/run_context.hpp"
#include "reports/cross_reference_report.hpp"

namespace {

namespace fs = std::filesystem;

using quorix::bench::QuietConsole;

void AscendingNames(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path dir = quorix::bench::scratch_directory("xref");
    const std::string work_path = (dir / "QUORIX.TMP").string();
    {
        std::ofstream work(work_path, std::ios::binary);
        for (int i = 0; i < count; ++i) work << quorix::format("name%07d = name%07d + 1;\n", i, i);
    }

    QuietConsole console;
    quorix::RunContext ctx(console);
    ctx.options.output_flags = quorix::OUT_XREF;
    ctx.options.combined_name = (dir / "QUORIX").string();
    ctx.keywords.add("int");
    quorix::analysis::Scanner scanner(ctx);
    const std::string file_name = "A.C";

    for (auto _ : state) {
        quorix::analysis::XrefTree tree;
        quorix::analysis::collect_cross_references(ctx, scanner, tree, file_name, work_path);
        quorix::reports::write_cross_reference_report(ctx, tree);
    }
    state.SetComplexityN(count);
    fs::remove_all(dir);
}

BENCHMARK(AscendingNames)->RangeMultiplier(2)->Range(25000, 400000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
