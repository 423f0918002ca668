// The brace nesting listing of a work file whose every line opens one more
// block, the shape that makes the listing draw the most bars.  The time
// should grow linearly with the number of lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "bench_support.hpp"
#include "common/run_context.hpp"
#include "listings/nesting_listing.hpp"

namespace {

namespace fs = std::filesystem;

using quorix::bench::QuietConsole;

void OpeningBraceOnEveryLine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path dir = quorix::bench::scratch_directory("nesting");
    const std::string work_path = (dir / "QUORIX.TMP").string();
    {
        std::ofstream work(work_path, std::ios::binary);
        for (int i = 0; i < count; ++i) work << "    {\n";
    }
    QuietConsole console;
    quorix::RunContext ctx(console);
    const std::string output_base = (dir / "DEEP").string();
    for (auto _ : state) quorix::listings::write_nesting_listing(ctx, work_path, output_base);
    state.SetComplexityN(count);
    fs::remove_all(dir);
}

}  // namespace

BENCHMARK(OpeningBraceOnEveryLine)->RangeMultiplier(4)->Range(1 << 12, 1 << 18)->Unit(benchmark::kMillisecond)->Complexity();

BENCHMARK_MAIN();
