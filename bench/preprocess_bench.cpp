// Preprocessing a generated source of 100,000 lines: ordinary code with
// comments and literals, macro definitions, conditional groups taken and
// skipped, and #if expressions that expand macros.  The counter
// "allocations" shows how many heap allocations one run makes: tokens and
// characters are handled in the text area, so the count follows the
// definitions and files, not the size of the text.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <random>
#include <string>

namespace {
std::atomic<long> allocation_count{0};
}

void* operator new(std::size_t size) {
    ++allocation_count;
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

#include "common/run_context.hpp"
#include "preprocessor/preprocessor.hpp"

namespace {

class NullConsole : public quorix::platform::ConsoleSink {
public:
    void write(std::string_view) override {}
};

std::string generated_source(int lines) {
    std::string s;
    s.reserve(static_cast<size_t>(lines) * 40);
    int n = 0;
    while (n < lines) {
        s += "/* block " + std::to_string(n) + " */\n";
        s += "#define VALUE_" + std::to_string(n % 50) + "(a, b) ((a) + (b) * " + std::to_string(n) + ")\n";
        s += "#if VALUE_" + std::to_string(n % 50) + "(1, 2) > 3 && defined VALUE_1\n";
        s += "int function_" + std::to_string(n) + "(int x) { return x + 'c'; } // taken\n";
        s += "#else\n";
        s += "int skipped_" + std::to_string(n) + "(void);\n";
        s += "#endif\n";
        s += "static const char *text_" + std::to_string(n) + " = \"a string literal\";\n";
        n += 8;
    }
    return s;
}

void BM_PreprocessHundredThousandLines(benchmark::State& state) {
    namespace fs = std::filesystem;
    fs::path dir = fs::temp_directory_path() / ("quorix-bench-" + std::to_string(std::random_device{}()));
    fs::create_directories(dir);
    fs::path previous = fs::current_path();
    fs::current_path(dir);
    {
        std::ofstream out("BIG.C", std::ios::binary);
        out << generated_source(100000);
    }
    NullConsole console;
    quorix::RunContext ctx(console);
    quorix::preprocessor::Preprocessor pp(ctx);
    long allocations = 0;
    for (auto _ : state) {
        long before = allocation_count;
        pp.preprocess_file("BIG.C", "QUORIX.TMP", "BIG");
        allocations = allocation_count - before;
    }
    state.SetItemsProcessed(state.iterations() * 100000);
    state.counters["allocations"] = static_cast<double>(allocations);
    fs::current_path(previous);
    fs::remove_all(dir);
}
BENCHMARK(BM_PreprocessHundredThousandLines)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
