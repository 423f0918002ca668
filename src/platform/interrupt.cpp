/*
 * Installs one handler for three signals, which runs the active InterruptCleanup and ends the
 * process. Objects may nest: each saves the pointer and handlers it replaces and puts them back
 * when destroyed, so they must go in reverse order of creation. Changes to what the handler reads
 * are made with the signals blocked in the calling thread.
 */
#include "platform/interrupt.hpp"

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <iterator>

#include "platform/paths.hpp"

namespace quorix::platform {

namespace {

constexpr int SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

std::atomic<InterruptCleanup*> active{nullptr};
// An atomic built on a lock could hang the handler if the signal came while the interrupted thread
// held that lock.
static_assert(std::atomic<InterruptCleanup*>::is_always_lock_free);
static_assert(std::atomic<bool>::is_always_lock_free);

// SIGINT is 2, so Ctrl-C gives status 130.
extern "C" void handle_interrupt(int signal_number) {
    if (InterruptCleanup* cleanup = active.load()) cleanup->on_signal(signal_number);
    ::_exit(128 + signal_number);
}

// Keeps the three signals away while the data the handler reads changes.
class SignalsBlocked {
public:
    SignalsBlocked() {
        sigset_t set;
        sigemptyset(&set);
        for (int s : SIGNALS) sigaddset(&set, s);
        ::pthread_sigmask(SIG_BLOCK, &set, &saved_);
    }
    ~SignalsBlocked() { ::pthread_sigmask(SIG_SETMASK, &saved_, nullptr); }

private:
    sigset_t saved_;
};

}  // namespace

InterruptCleanup::InterruptCleanup(std::string show_cursor) : show_cursor_(std::move(show_cursor)) {
    SignalsBlocked blocked;
    previous_active_ = active.exchange(this);
    struct sigaction action {};
    action.sa_handler = handle_interrupt;
    sigemptyset(&action.sa_mask);
    // While the handler runs, the other two signals wait on that thread and cannot interrupt the
    // cleanup.
    for (int s : SIGNALS) sigaddset(&action.sa_mask, s);
    for (size_t i = 0; i < std::size(SIGNALS); ++i) ::sigaction(SIGNALS[i], &action, &previous_[i]);
}

InterruptCleanup::~InterruptCleanup() {
    SignalsBlocked blocked;
    for (size_t i = 0; i < std::size(SIGNALS); ++i) ::sigaction(SIGNALS[i], &previous_[i], nullptr);
    active.store(previous_active_);
}

void InterruptCleanup::arm(std::string_view work_core_path, int lock_descriptor) {
    SignalsBlocked blocked;
    work_path_ = host_path(work_core_path);
    lock_descriptor_ = lock_descriptor;
    // Stored last: a handler that sees true through the acquiring load also sees the path and
    // descriptor set above.
    armed_.store(true, std::memory_order_release);
}

void InterruptCleanup::on_signal(int signal_number) const {
    if (armed_.load(std::memory_order_acquire)) {
        ::unlink(work_path_.c_str());
        ::close(lock_descriptor_);
    }
    const char* p = show_cursor_.data();
    size_t left = show_cursor_.size();
    // write may take only part of the bytes; an error ends the loop, since the process must exit
    // regardless.
    while (left > 0) {
        ssize_t n = ::write(STDOUT_FILENO, p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<size_t>(n);
    }
    ::_exit(128 + signal_number);
}

}  // namespace quorix::platform
