// Creating a run-wide report file.  Each report that cannot be created ends
// the run with its own text, which names the report's extension.
#pragma once

#include <memory>
#include <string>

#include "common/run_context.hpp"
#include "platform/output_file.hpp"

namespace quorix::reports {

inline constexpr const char* TRE_OPEN_FAILURE = "ﾌｧｲﾙがｵｰﾌﾟﾝできません。: TRE ﾌｧｲﾙ";
inline constexpr const char* DEF_OPEN_FAILURE = "ﾌｧｲﾙがｵｰﾌﾟﾝできません。: DEF ﾌｧｲﾙ";
inline constexpr const char* USE_OPEN_FAILURE = "ﾌｧｲﾙがｵｰﾌﾟﾝできません。: USE ﾌｧｲﾙ";
inline constexpr const char* XRF_OPEN_FAILURE = "ﾌｧｲﾙがｵｰﾌﾟﾝできません。: XRF ﾌｧｲﾙ";

// Creates (or truncates) path for writing in the run's report encoding; on
// failure the run ends with failure_text.
std::unique_ptr<platform::OutputFile> create_report(const RunContext& ctx, const std::string& path,
                                                    const char* failure_text);

// Closes a report; when its writing failed the run ends with failure_text.
void close_report(platform::OutputFile& out, const char* failure_text);

}  // namespace quorix::reports
