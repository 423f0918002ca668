/*
 * Turns the folders in E2E_CASE_NAMES into case names, and a case name into a run folder with its
 * arguments and environment. The name carries everything: case_names joins folder and way with a
 * colon, and case_folder and case_args_file split it there again. set_up_case installs the program
 * and configuration before it copies the input over them.
 */
#include "e2e_cases.hpp"

#include <algorithm>
#include <cctype>
#include <optional>

#include "e2e_case_names.hpp"
#include "platform/encoding.hpp"
#include "support/program_run.hpp"
#include "support/test_support.hpp"

namespace fs = std::filesystem;

namespace quorix::test {

namespace {

std::string with_run_dir(std::string text, const std::string& run_dir) {
    const std::string mark = "@RUN_DIR@";
    // The search resumes after the inserted path, so a path that itself contains the mark cannot
    // loop forever.
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + run_dir.size()))
        text.replace(at, mark.size(), run_dir);
    return text;
}

void copy_input(const fs::path& from, const fs::path& to) {
    // canonical throws when the folder does not exist, so it must be there before the copy starts.
    const std::string run_dir = fs::canonical(to).string();
    for (const auto& entry : fs::recursive_directory_iterator(from)) {
        fs::path rel = fs::relative(entry.path(), from);
        if (entry.is_directory()) {
            fs::create_directories(to / rel);
            continue;
        }
        std::string name = rel.string();
        // The mark is replaced before any conversion, so in a ".u8" file the inserted path is
        // converted with the rest.
        const std::string text = with_run_dir(read_file(entry.path()), run_dir);
        if (name.size() > 3 && name.substr(name.size() - 3) == ".u8")
            write_file(to / name.substr(0, name.size() - 3), platform::utf8_to_sjis(text));
        else
            write_file(to / rel, text);
    }
}

}  // namespace

std::vector<std::string> case_names() {
    std::vector<std::string> names;
    for (const char* folder : E2E_CASE_NAMES) {
        // A folder with "args.NAME" files is one case per file.
        std::vector<std::string> ways;
        for (const auto& entry : fs::directory_iterator(fs::path(QUORIX_CASES_DIR) / folder)) {
            const std::string file = entry.path().filename().string();
            if (file.starts_with("args.")) ways.push_back(std::string(folder) + ":" + file.substr(5));
        }
        // The plain name is used only when no "args.NAME" file was found; a bare "args" beside
        // such files makes no case.
        if (ways.empty()) ways.push_back(folder);
        names.insert(names.end(), ways.begin(), ways.end());
    }
    // directory_iterator gives no fixed order, so the ways need sorting as well.
    std::sort(names.begin(), names.end());
    return names;
}

fs::path case_folder(const std::string& name) { return fs::path(QUORIX_CASES_DIR) / name.substr(0, name.find(':')); }

fs::path case_args_file(const std::string& name) {
    const size_t colon = name.find(':');
    // "g/c:x" gives g/c/args.x, and "g/c" gives g/c/args.
    return case_folder(name) / (colon == std::string::npos ? "args" : "args." + name.substr(colon + 1));
}

std::string case_test_name(const std::string& name) {
    std::string out = name;
    for (char& c : out)
        if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
    return out;
}

std::string replace_escapes(std::string text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // A backslash at the end of the text, or before any character but 'e', is kept as it is.
        if (text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'e') {
            out.push_back('\x1b');
            ++i;
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

CaseRun set_up_case(const std::string& name, const fs::path& dir) {
    const fs::path case_dir = case_folder(name);
    std::optional<std::string> config;
    // no_config wins even when the folder also holds a QUORIX.CFG; config then stays empty.
    if (!fs::exists(case_dir / "no_config"))
        config = fs::exists(case_dir / "QUORIX.CFG") ? read_file(case_dir / "QUORIX.CFG") : default_test_config();
    install_program(dir, config);
    if (fs::exists(case_dir / "input")) copy_input(case_dir / "input", dir);

    CaseRun run;
    for (const std::string& line : lines_of(read_file(case_args_file(name))))
        run.args.push_back(platform::utf8_to_sjis(line));
    if (fs::exists(case_dir / "env")) run.env = lines_of(read_file(case_dir / "env"));
    return run;
}

}  // namespace quorix::test
