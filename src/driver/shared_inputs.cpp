// The opener of a run's sources: headers through the run's text cache,
// except those the run itself may write between two sources.
#include "driver/shared_inputs.hpp"

#include <algorithm>
#include <iterator>

#include "common/limits.hpp"
#include "platform/input_file.hpp"
#include "platform/text_case.hpp"

namespace quorix::driver {

namespace {

// What the run writes while it processes its sources, by the end of the
// name: the per-file reports and the work file.
constexpr std::string_view RUN_WRITTEN_ENDINGS[] = {".nst", ".mcr", ".ict", ".err", ".xrf", WORK_FILE_NAME};

}  // namespace

bool is_run_written_name(std::string_view core_path) {
    const auto ends_with = [core_path](std::string_view ending) {
        return core_path.size() >= ending.size() &&
               platform::equal_ignoring_ascii_case(core_path.substr(core_path.size() - ending.size()), ending);
    };
    return std::any_of(std::begin(RUN_WRITTEN_ENDINGS), std::end(RUN_WRITTEN_ENDINGS), ends_with);
}

void read_through_run(preprocessor::Preprocessor& preprocessor, const SharedInputs& inputs) {
    preprocessor.set_input_opener([inputs](const std::string& path, platform::InputKind kind) {
        std::unique_ptr<platform::InputFile> file =
            is_run_written_name(path) ? platform::InputFile::open(path, kind, inputs.folders)
                                      : platform::InputFile::open(path, kind, inputs.folders, inputs.header_texts);
        if (inputs.lookups != nullptr) {
            inputs.lookups->push_back(path);
            inputs.lookups->push_back(file != nullptr ? inputs.folders.resolve(path).value_or(std::string()) : std::string());
        }
        return file;
    });
    preprocessor.set_guarded_headers(&inputs.guarded_headers);
}

}  // namespace quorix::driver
