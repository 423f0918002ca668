// Creating a run-wide report file.  Each report that cannot be created ends
// the run with its own text, which names the report's extension; the
// names below are its Japanese bytes.
#pragma once

#include <memory>
#include <string>

#include "common/run_context.hpp"
#include "common/texts_ja.hpp"
#include "platform/output_file.hpp"

namespace quorix::reports {

inline constexpr const char* TRE_OPEN_FAILURE = JAPANESE_TEXTS[TXT_TRE_OPEN_FAILURE];
inline constexpr const char* DEF_OPEN_FAILURE = JAPANESE_TEXTS[TXT_DEF_OPEN_FAILURE];
inline constexpr const char* USE_OPEN_FAILURE = JAPANESE_TEXTS[TXT_USE_OPEN_FAILURE];
inline constexpr const char* XRF_OPEN_FAILURE = JAPANESE_TEXTS[TXT_XRF_OPEN_FAILURE];

// Creates (or truncates) path for writing in the run's report encoding; on
// failure the run ends with failure_text.
std::unique_ptr<platform::OutputFile> create_report(const RunContext& ctx, const std::string& path,
                                                    TextId failure_text);

// Closes a report; when its writing failed the run ends with failure_text.
void close_report(platform::OutputFile& out, TextId failure_text, const std::string& path);

}  // namespace quorix::reports
