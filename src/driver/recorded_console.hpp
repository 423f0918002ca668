// The console of a run with --db: every byte the run writes to it is
// handed on and kept, so the project index can give the very bytes again
// for a later run that finds nothing changed.  The closing texts may be
// held back until the index is committed, so that a failure to commit is
// still told before them, as it always was.
#pragma once

#include <string>
#include <string_view>

#include "platform/console.hpp"

namespace quorix::driver {

class RecordedConsole final : public platform::ConsoleSink {
public:
    explicit RecordedConsole(platform::ConsoleSink& terminal) : terminal_(terminal) {}

    void write(std::string_view bytes) override {
        kept_.append(bytes);
        if (holding_)
            held_.append(bytes);
        else
            terminal_.write(bytes);
    }
    std::string as_written(std::string_view bytes) const override { return terminal_.as_written(bytes); }
    void use_utf8() override { terminal_.use_utf8(); }

    // Every byte written so far, held ones among them.
    const std::string& kept() const { return kept_; }
    // From now on the bytes are kept but not shown until release().
    void hold() { holding_ = true; }
    void release() {
        holding_ = false;
        if (!held_.empty()) terminal_.write(held_);
        held_.clear();
    }

private:
    platform::ConsoleSink& terminal_;
    std::string kept_;
    std::string held_;
    bool holding_ = false;
};

}  // namespace quorix::driver
