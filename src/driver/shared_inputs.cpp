// The opener of a run's sources: headers through the run's text cache,
// except those the run itself may write between two sources.
#include "driver/shared_inputs.hpp"

#include <algorithm>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "common/limits.hpp"
#include "platform/input_file.hpp"
#include "platform/text_case.hpp"

namespace quorix::driver {

namespace {

// What the run writes while it processes its sources, by the end of the
// name: the per-file reports and the work file.
constexpr std::string_view RUN_WRITTEN_ENDINGS[] = {".nst", ".mcr", ".ict", ".err", ".xrf", WORK_FILE_NAME};

// Each ending has a dot fourth from its end, so a name without one there
// has none of them: most names asked about (headers, sources) are told so
// at once.
constexpr std::size_t DOT_FROM_END = 4;
static_assert(std::all_of(std::begin(RUN_WRITTEN_ENDINGS), std::end(RUN_WRITTEN_ENDINGS), [](std::string_view e) {
    return e.size() >= DOT_FROM_END && e[e.size() - DOT_FROM_END] == '.';
}));

}  // namespace

bool is_run_written_name(std::string_view core_path) {
    if (core_path.size() < DOT_FROM_END || core_path[core_path.size() - DOT_FROM_END] != '.') return false;
    const auto ends_with = [core_path](std::string_view ending) {
        return core_path.size() >= ending.size() &&
               platform::equal_ignoring_ascii_case(core_path.substr(core_path.size() - ending.size()), ending);
    };
    return std::any_of(std::begin(RUN_WRITTEN_ENDINGS), std::end(RUN_WRITTEN_ENDINGS), ends_with);
}

void read_through_run(preprocessor::Preprocessor& preprocessor, const SharedInputs& inputs) {
    // A source looks the same paths up again and again (every #include
    // tries the same folders); the run's memory gives a path the same
    // answer every time, so the source keeps the answers it had, and the
    // workers, which share that memory, seldom wait for each other at it.
    // With a lookup record (--db), every lookup and its answer are noted
    // for the next run's check, each lookup of the run's memory once for
    // each outcome (opened or not): asked again, it answers the same.
    struct Answer {
        std::optional<std::string> found;
        bool noted[2] = {false, false};  // as not opened, as opened
    };
    using Answers = std::unordered_map<std::string, Answer>;
    auto answers = std::make_shared<Answers>();
    preprocessor.set_input_opener([inputs, answers](const std::string& path, platform::InputKind kind) {
        std::unique_ptr<platform::InputFile> file;
        std::optional<std::string> found;
        bool* noted = nullptr;
        if (is_run_written_name(path)) {
            file = platform::InputFile::open(path, kind, inputs.folders);
            if (file != nullptr && inputs.lookups != nullptr) found = inputs.folders.resolve(path);
        } else {
            auto known = answers->find(path);
            if (known == answers->end()) known = answers->emplace(path, Answer{inputs.folders.resolve(path)}).first;
            file = platform::InputFile::open_found(known->second.found, kind, inputs.header_texts);
            found = known->second.found;
            noted = &known->second.noted[file != nullptr ? 1 : 0];
        }
        if (inputs.lookups != nullptr && (noted == nullptr || !*noted)) {
            if (noted != nullptr) *noted = true;
            inputs.lookups->push_back(path);
            inputs.lookups->push_back(file != nullptr ? found.value_or(std::string()) : std::string());
        }
        return file;
    });
    preprocessor.set_guarded_headers(&inputs.guarded_headers);
}

}  // namespace quorix::driver
