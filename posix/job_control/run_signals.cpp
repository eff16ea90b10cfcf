#include "posix/job_control/run_signals.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdlib>
#include <exception>
#include <stdexcept>

#include "posix/job_control/signal_flags.h"
#include "posix/job_control/terminal_ownership.h"

namespace briskelm {
namespace {

void on_interrupt(int, siginfo_t*, void*) {
    signal_flags::interrupt_requested = 1;
    signal_flags::ending_requested = 1;
}

void on_termination(int signo, siginfo_t*, void*) {
    const int saved_errno = errno;
    signal_flags::ending_requested = 1;
    terminal_ownership::put_back();
    signal_flags::termination_signal = signo;
    errno = saved_errno;
}

void on_quit(int signo, siginfo_t*, void*) {
    terminal_ownership::put_back();
    die_by_signal(signo);
}

void on_stop(int, siginfo_t*, void*) {
    signal_flags::stop_requested = 1;
}

// The terminal is taken again by the run itself, at its next wait or update, and not here: in
// the background that stops the process (see terminal_ownership.cpp), which a handler must not.
void on_continue(int, siginfo_t*, void*) {
    signal_flags::continued = 1;
}

void on_resize(int, siginfo_t*, void*) {
    signal_flags::resized = 1;
}

void on_child(int, siginfo_t*, void*) {
    signal_flags::child_changed = 1;
}

void on_crash(int signo, siginfo_t* info, void*);

struct Handling {
    int signo;
    void (*handler)(int, siginfo_t*, void*);  // none: ignore the signal
    bool stays_ignored;                       // left alone when ignored at start
    // Held off around every change of the restore point and between a look at the flags and
    // the wait that follows (held_signals); a crash is never held off.
    bool held_off;
};

// Every signal the run handles, the one list from which every set is made.
const std::array<Handling, 13> handlings = {{
    {SIGINT, on_interrupt, true, true},
    {SIGTERM, on_termination, true, true},
    {SIGHUP, on_termination, true, true},
    {SIGQUIT, on_quit, true, true},
    {SIGTSTP, on_stop, true, true},
    {SIGCONT, on_continue, false, true},
    {SIGWINCH, on_resize, false, true},
    // Never left ignored: an ignored SIGCHLD would have the kernel reap a door unseen.
    {SIGCHLD, on_child, false, true},
    {SIGPIPE, nullptr, false, false},
    {SIGSEGV, on_crash, false, false},
    {SIGBUS, on_crash, false, false},
    {SIGILL, on_crash, false, false},
    {SIGABRT, on_crash, false, false},
}};

// What a handler must reach: the dispositions found at start (a crash goes on to its old
// handler), which of them were replaced, and std::terminate's old handler.
std::array<struct sigaction, handlings.size()> saved_actions;
std::array<bool, handlings.size()> replaced{};
std::terminate_handler previous_terminate = nullptr;
bool guard_alive = false;
// The mask when the guard was installed: what a wait for a writable or readable descriptor lets
// through.
sigset_t mask_at_install;

void install(const Handling& h) {
    struct sigaction action {};
    action.sa_mask = held_signals();
    if (h.handler == nullptr) {
        action.sa_handler = SIG_IGN;
    } else {
        action.sa_sigaction = h.handler;
        action.sa_flags = SA_SIGINFO;  // and no SA_RESTART: waits must wake with EINTR
    }
    ::sigaction(h.signo, &action, nullptr);
}

void unblock(int signo) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, signo);
    ::sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

std::size_t index_of(int signo) {
    for (std::size_t i = 0; i < handlings.size(); ++i) {
        if (handlings[i].signo == signo) return i;
    }
    return 0;
}

void on_crash(int signo, siginfo_t* info, void*) {
    terminal_ownership::put_back();
    ::sigaction(signo, &saved_actions[index_of(signo)], nullptr);
    // A fault returns to the faulting instruction, which faults again under the old disposition
    // (and an old handler, such as a sanitizer's, sees the real fault); a sent signal (abort,
    // kill) is raised again.
    if (info == nullptr || info->si_code <= 0) {
        unblock(signo);
        ::raise(signo);
    }
}

[[noreturn]] void on_terminate() {
    terminal_ownership::put_back();
    if (previous_terminate != nullptr) previous_terminate();
    std::abort();
}

}  // namespace

sigset_t held_signals() {
    sigset_t set;
    sigemptyset(&set);
    for (const Handling& h : handlings) {
        if (h.held_off) sigaddset(&set, h.signo);
    }
    return set;
}

bool stop_if_requested() {
    if (signal_flags::stop_requested == 0) return false;
    signal_flags::stop_requested = 0;
    const std::size_t tstp_index = index_of(SIGTSTP);
    if (!replaced[tstp_index]) return false;  // the guard is gone: the stop is the shell's
    terminal_ownership::let_go();
    struct sigaction stop_now {};
    stop_now.sa_handler = SIG_DFL;
    ::sigaction(SIGTSTP, &stop_now, nullptr);
    // Let through whatever the caller's mask holds: a blocked SIGTSTP would only stay pending.
    sigset_t tstp;
    sigemptyset(&tstp);
    sigaddset(&tstp, SIGTSTP);
    sigset_t previous;
    ::pthread_sigmask(SIG_UNBLOCK, &tstp, &previous);
    ::raise(SIGTSTP);
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    // Going on: after SIGCONT, or at once when the stop was discarded because the process group
    // is orphaned. The run takes the terminal again as after any SIGCONT.
    install(handlings[tstp_index]);
    signal_flags::continued = 1;
    return true;
}

const sigset_t& wake_mask(const SignalBlock& held) {
    return guard_alive ? mask_at_install : held.previous();
}

SignalGuard::SignalGuard() {
    if (guard_alive) throw std::logic_error("one SignalGuard at a time");
    ::pthread_sigmask(SIG_SETMASK, nullptr, &mask_at_install);
    guard_alive = true;
    for (std::size_t i = 0; i < handlings.size(); ++i) {
        const Handling& h = handlings[i];
        ::sigaction(h.signo, nullptr, &saved_actions[i]);
        if (h.stays_ignored && saved_actions[i].sa_handler == SIG_IGN) continue;
        install(h);
        replaced[i] = true;
    }
    previous_terminate = std::set_terminate(on_terminate);
    installed_ = true;
}

SignalGuard::~SignalGuard() {
    put_back();
    guard_alive = false;
}

void SignalGuard::put_back() {
    if (!installed_) return;
    installed_ = false;
    std::set_terminate(previous_terminate);
    for (std::size_t i = 0; i < handlings.size(); ++i) {
        if (!replaced[i] || handlings[i].signo == SIGPIPE) continue;
        ::sigaction(handlings[i].signo, &saved_actions[i], nullptr);
        replaced[i] = false;
    }
}

[[noreturn]] void die_by_signal(int signo) {
    struct sigaction default_action {};
    default_action.sa_handler = SIG_DFL;
    ::sigaction(signo, &default_action, nullptr);
    unblock(signo);
    ::raise(signo);
    ::_exit(128 + signo);  // a signal whose default action does not end the process
}

}  // namespace briskelm
