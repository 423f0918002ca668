// Ending a run on an interrupt: SIGINT (Ctrl-C), SIGTERM and SIGHUP show
// the cursor again, remove the work file, release the work folder's lock
// and end the process with status 128 + the signal number.
//
// A signal handler may do little safely, so everything it needs is made
// beforehand: the bytes that show the cursor as the console writes them,
// the host path of the work file and the lock's descriptor.  The handler
// only calls unlink, close, write and _exit.  It reaches that data through
// the one pointer to the active InterruptCleanup, because a handler is
// given nothing else.
#pragma once

#include <atomic>
#include <csignal>
#include <string>
#include <string_view>

namespace quorix::platform {

class InterruptCleanup {
public:
    // Installs the handlers; show_cursor is written on an interrupt.
    explicit InterruptCleanup(std::string show_cursor);
    // Restores the handlers that were there before.
    ~InterruptCleanup();
    InterruptCleanup(const InterruptCleanup&) = delete;
    InterruptCleanup& operator=(const InterruptCleanup&) = delete;

    // From now on an interrupt also removes the work file at
    // work_core_path and closes lock_descriptor.  Called once the lock of
    // the work folder is held, so that the file removed is this run's own.
    void arm(std::string_view work_core_path, int lock_descriptor);

    // Called on an interrupt with the signal number; does not return.
    [[noreturn]] void on_signal(int signal_number) const;

private:
    std::string show_cursor_;
    std::string work_path_;  // host path
    int lock_descriptor_ = -1;
    // Set once work_path_ and lock_descriptor_ hold; the handler may run on
    // any thread of the run, so the flag orders them for it.
    std::atomic<bool> armed_{false};
    InterruptCleanup* previous_active_ = nullptr;
    struct sigaction previous_[3];
};

}  // namespace quorix::platform
