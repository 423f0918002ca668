// What every source of a run reads through: the run's memory of its input
// folders, the header texts it keeps and what it knows of include guards.
// The source's turn and a worker preprocessing ahead read the same way, so
// that both see the same files; every part may be used from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/input_folders.hpp"
#include "platform/text_cache.hpp"
#include "preprocessor/guarded_headers.hpp"
#include "preprocessor/preprocessor.hpp"

namespace quorix::driver {

struct SharedInputs {
    platform::InputFolders& folders;
    platform::TextCache& header_texts;
    preprocessor::GuardedHeaders& guarded_headers;
    // When set (--db), every file the preprocessor asks for is noted here:
    // the path asked for, then the host path of the file it read, or an
    // empty text when it read none.
    std::vector<std::string>* lookups = nullptr;
};

// Whether core_path names a file of the kind the run writes while it
// processes its sources: a per-file report or the work file.
bool is_run_written_name(std::string_view core_path);

// Makes preprocessor open its files through inputs, which must outlast it.
// A header named as the files the run writes (a per-file report, the work
// file) is read afresh each time: an earlier source may have rewritten it.
void read_through_run(preprocessor::Preprocessor& preprocessor, const SharedInputs& inputs);

}  // namespace quorix::driver
