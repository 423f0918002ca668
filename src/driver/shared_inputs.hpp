// What every source of a run reads through: the run's memory of its input
// folders, the header texts it keeps and what it knows of include guards.
// The source's turn and a worker preprocessing ahead read the same way, so
// that both see the same files; every part may be used from any thread.
#pragma once

#include "platform/input_file.hpp"
#include "platform/input_folders.hpp"
#include "platform/text_cache.hpp"
#include "preprocessor/guarded_headers.hpp"
#include "preprocessor/preprocessor.hpp"

namespace quorix::driver {

struct SharedInputs {
    platform::InputFolders& folders;
    platform::TextCache& header_texts;
    preprocessor::GuardedHeaders& guarded_headers;
};

// Makes preprocessor open its files through inputs, which must outlast it.
inline void read_through_run(preprocessor::Preprocessor& preprocessor, const SharedInputs& inputs) {
    preprocessor.set_input_opener([inputs](const std::string& path, platform::InputKind kind) {
        return platform::InputFile::open(path, kind, inputs.folders, inputs.header_texts);
    });
    preprocessor.set_guarded_headers(&inputs.guarded_headers);
}

}  // namespace quorix::driver
