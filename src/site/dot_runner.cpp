/*
 * Runs Graphviz's dot as a child process, where possible with a configuration that names just one
 * core and one dot_layout plugin library. The constructor looks for dot, asks it where its plugins
 * and configuration file are, writes the shortened file into folder_ and tries it on a small
 * graph. draw can then hand that set-up to dot through setup_, and turns to plain dot if such a
 * run fails.
 */
#include "site/dot_runner.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>
#include <vector>

#include "site/site_files.hpp"

namespace quorix::site {

namespace {

constexpr std::string_view PROBE = "digraph p { a [label=\"a\", URL=\"a.html\"]; a -> b; }\n";

// The views point into text, which must outlive them. A final newline adds no empty line: "a\nb\n"
// gives "a" and "b".
std::vector<std::string_view> lines_of(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

std::string_view trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// What `dot -v` says of itself: its plugins' folder and its configuration file.
struct DotSelf {
    std::string libdir;
    std::string config;
};

DotSelf dot_self(std::string_view said) {
    DotSelf self;
    const std::vector<std::string_view> lines = lines_of(said);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = trimmed(lines[i]);
        // The opening part is 10 characters long, so a size above 11 means a path that is not
        // empty and keeps size() - 11 from wrapping below zero.
        if (line.starts_with("libdir = \"") && line.ends_with('"') && line.size() > 11)
            self.libdir = line.substr(10, line.size() - 11);
        if (line == "The plugin configuration file:" && i + 1 < lines.size()) self.config = trimmed(lines[i + 1]);
    }
    return self;
}

}  // namespace

// Keeps the first core block and the first dot_layout block. An indented closing brace belongs to
// an inner block and does not end the one being kept.
std::string core_plugins_config(std::string_view config, std::string_view libdir) {
    std::string out;
    bool core = false, layout = false, keeping = false;
    for (std::string_view line : lines_of(config)) {
        const bool top = !line.empty() && line.front() != ' ' && line.front() != '\t' && line.front() != '#';
        if (top && trimmed(line).ends_with('{')) {
            const std::string_view head = trimmed(line);
            const size_t space = head.find(' ');
            if (space == std::string_view::npos) continue;
            const std::string_view library = head.substr(0, space);
            const std::string_view api = trimmed(head.substr(space + 1, head.size() - space - 2));
            keeping = (api == "core" && !core) || (api == "dot_layout" && !layout);
            if (!keeping) continue;
            (api == "core" ? core : layout) = true;
            // GVBINDIR will point at a folder without the libraries, so a relative library name
            // needs libdir in front.
            if (!library.starts_with('/')) out.append(libdir).append("/");
            out.append(library).append(" ").append(api).append(" {\n");
            continue;
        }
        if (!keeping) continue;
        out.append(line).append("\n");
        if (top && trimmed(line) == "}") keeping = false;
    }
    return core && layout ? out : std::string();
}

DotRunner::DotRunner(std::string folder) : folder_(std::move(folder)) {
    std::error_code ec;
    const std::filesystem::path whole = std::filesystem::absolute(folder_, ec);
    // The child gets this path in GVBINDIR, so it should not depend on a working directory.
    if (!ec) folder_ = whole.string();
    available_ = platform::program_on_path("dot");
    // set_up may fail after it has set GVBINDIR, with the folder already removed.
    if (available_ && !set_up()) setup_.environment.clear();
}

DotRunner::~DotRunner() {
    std::error_code ec;
    if (estimates_text()) std::filesystem::remove_all(folder_, ec);
}

bool DotRunner::set_up() {
    platform::ChildSetup errors;
    // dot -v describes itself on standard error, not in the drawing.
    errors.errors_too = true;
    const platform::ChildResult said = platform::run_child("dot", {"-v", "-Tsvg"}, std::string(PROBE), 0, errors);
    if (!said.started || said.exit_status != 0) return false;
    const DotSelf self = dot_self(said.output);
    if (self.libdir.empty() || self.config.empty()) return false;
    const std::string config = core_plugins_config(read_whole_file(self.config), self.libdir);
    if (config.empty()) return false;
    std::error_code ec;
    std::filesystem::remove_all(folder_, ec);
    std::filesystem::create_directories(folder_, ec);
    const std::string name = std::filesystem::path(self.config).filename().string();
    {
        // The inner block closes the file before the probe run reads it.
        std::ofstream out(folder_ + "/" + name, std::ios::binary | std::ios::trunc);
        out << config;
        if (!out.flush()) ec = std::make_error_code(std::errc::io_error);
    }
    setup_.environment = {{"GVBINDIR", folder_}};
    const platform::ChildResult probe = platform::run_child("dot", {"-Tsvg"}, std::string(PROBE), 0, setup_);
    if (!ec && probe.started && probe.exit_status == 0 && probe.output.find("<svg") != std::string::npos) return true;
    std::filesystem::remove_all(folder_, ec);
    return false;
}

platform::ChildResult DotRunner::draw(const std::string& input, const std::vector<std::string>& arguments,
                                      size_t output_guess) const {
    std::vector<std::string> words{"-Tsvg"};
    words.insert(words.end(), arguments.begin(), arguments.end());
    if (estimates_text()) {
        platform::ChildResult r = platform::run_child("dot", words, input, output_guess, setup_);
        if (r.started && r.exit_status == 0) return r;
    }
    // The failed run's result is dropped, and the caller sees that of the plain run.
    return platform::run_child("dot", words, input, output_guess);
}

}  // namespace quorix::site
