#pragma once
// A check that could hang for good (opening a FIFO waits for a writer) runs in a child process
// that an alarm ends, so a fault fails the test instead of stopping the suite.

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace kivola::test {

enum class ChildResult { True, False, Hung };

// Runs check in a forked child ended after seconds; what it returned, or Hung.
inline ChildResult RunInChild(const std::function<bool()>& check, int seconds = 10) {
    const pid_t child = fork();
    if (child < 0) {
        return ChildResult::Hung;
    }
    if (child == 0) {
        alarm(static_cast<unsigned>(seconds));
        _exit(check() ? 0 : 1);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return ChildResult::Hung;
    }
    return WEXITSTATUS(status) == 0 ? ChildResult::True : ChildResult::False;
}

} // namespace kivola::test
