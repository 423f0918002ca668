// The single way a run ends in failure.  fatal_error throws FatalError;
// main catches it, writes the text, shows the cursor again and exits with
// status 1.  Streams close as the stack unwinds, so what was written to
// report files stays and the work file is left in place.
#pragma once

#include <stdexcept>
#include <string>

namespace quorix {

class FatalError : public std::runtime_error {
public:
    explicit FatalError(const std::string& text) : std::runtime_error(text) {}
    std::string text() const { return what(); }
};

[[noreturn]] void fatal_error(const std::string& text);
[[noreturn]] void fatal_error(int message_entry);

}  // namespace quorix
