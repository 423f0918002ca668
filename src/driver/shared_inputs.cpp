// The opener of a run's sources: headers through the run's text cache,
// except those the run itself may write between two sources.
#include "driver/shared_inputs.hpp"

#include "driver/parallel_run.hpp"
#include "platform/input_file.hpp"

namespace quorix::driver {

void read_through_run(preprocessor::Preprocessor& preprocessor, const SharedInputs& inputs) {
    preprocessor.set_input_opener([inputs](const std::string& path, platform::InputKind kind) {
        if (is_run_written_name(path)) return platform::InputFile::open(path, kind, inputs.folders);
        return platform::InputFile::open(path, kind, inputs.folders, inputs.header_texts);
    });
    preprocessor.set_guarded_headers(&inputs.guarded_headers);
}

}  // namespace quorix::driver
