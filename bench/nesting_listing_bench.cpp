// The brace nesting listing of a work file whose every line opens one more
// block, the shape that makes the listing draw the most bars.  The time
// should grow linearly with the number of lines.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

#include "common/format.hpp"
#include "common/run_context.hpp"
#include "listings/nesting_listing.hpp"

namespace {

namespace fs = std::filesystem;

class QuietConsole : public quorix::platform::ConsoleSink {
public:
    void write(std::string_view) override {}
};

fs::path scratch_directory() {
    std::random_device random;
    fs::path dir = fs::temp_directory_path() / quorix::format("quorix-nesting-bench-%08x", random());
    fs::create_directories(dir);
    return dir;
}

void OpeningBraceOnEveryLine(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const fs::path dir = scratch_directory();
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
