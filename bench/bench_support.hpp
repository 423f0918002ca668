// What the benchmarks share: a console that drops what it is given, and a
// fresh scratch folder under the system's temporary directory.
#pragma once

#include <filesystem>
#include <random>
#include <string_view>

#include "common/format.hpp"
#include "platform/console.hpp"

namespace quorix::bench {

class QuietConsole : public platform::ConsoleSink {
public:
    void write(std::string_view) override {}
};

// A new folder named after the benchmark; the caller removes it.
inline std::filesystem::path scratch_directory(const char* name) {
    std::random_device random;
    std::filesystem::path dir = std::filesystem::temp_directory_path() / format("quorix-%s-bench-%08x", name, random());
    std::filesystem::create_directories(dir);
    return dir;
}

}  // namespace quorix::bench
