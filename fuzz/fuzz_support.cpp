#include "fuzz_support.hpp"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/fatal.hpp"
#include "driver/run_driver.hpp"
#include "platform/console.hpp"

namespace fs = std::filesystem;

namespace quorix::fuzz {

namespace {

class RenderingConsole : public platform::ConsoleSink {
public:
    void write(std::string_view bytes) override {
        raw.append(bytes);
        rendered += renderer_.render(bytes);
    }
    std::string raw;
    std::string rendered;

private:
    platform::TerminalRenderer renderer_;
};

struct Folder {
    std::string path;
    Folder() {
        std::string pattern = (fs::temp_directory_path() / "quorix-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        path = pattern + "/";
    }
    ~Folder() {
        std::error_code ec;
        fs::remove_all(path, ec);
    }
};

}  // namespace

const std::string& private_folder() {
    static Folder folder;
    return folder.path;
}

void clear_private_folder(const std::vector<std::string>& keep) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(private_folder(), ec)) {
        std::string name = entry.path().filename().string();
        bool kept = false;
        for (const std::string& k : keep) kept = kept || k == name;
        if (!kept) fs::remove_all(entry.path(), ec);
    }
}

void write_file(const std::string& path, std::string_view bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) std::abort();
}

std::string test_configuration() {
    std::ifstream in(QUORIX_TEST_CONFIG, std::ios::binary);
    if (!in) std::abort();
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

int run_quorix(const std::vector<std::string>& args, std::string& console) {
    RenderingConsole sink;
    int status = 1;
    try {
        status = driver::run_quorix(sink, args);
    } catch (const FatalError& e) {
        // As the program's main writes it.
        sink.write(e.text());
        sink.write("\n\n\x1b[>5l");
        status = 1;
    }
    console = std::move(sink.raw);
    return status;
}

std::string as_read(std::string_view input) {
    std::string out;
    out.reserve(input.size());
    for (char c : input) {
        unsigned char b = static_cast<unsigned char>(c);
        if (b == 0 || b == 0x7F || b == 0xFF || b == '\r') continue;
        out.push_back(c);
        if (c == '\n' && out.size() >= 2 && out[out.size() - 2] == '\\') out.resize(out.size() - 2);
    }
    return out;
}

std::size_t count_of(std::string_view text, std::string_view word) {
    std::size_t n = 0;
    for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

}  // namespace quorix::fuzz
