// The bounded waits themselves: a child that ends, one that ends on SIGTERM, one that catches it
// and exits cleanly, and one that ignores it and needs SIGKILL.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <poll.h>
#include <thread>
#include <unistd.h>

#include "tests/support/ChildProcess.h"

namespace lumo {

namespace {

using namespace std::chrono_literals;

enum class TBehaviour { ExitThree, RunOn, CatchTerm, IgnoreTerm };

extern "C" void ExitCleanly(int) {
    _exit(0);
}

// Forks a child that behaves so and returns once its signal handling is set up (a SIGTERM that
// came earlier would find the default action and end it the wrong way).
pid_t StartChild(TBehaviour behaviour) {
    int ready[2];
    if (pipe(ready) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(ready[0]);
        if (behaviour == TBehaviour::ExitThree)
            _exit(3);
        if (behaviour == TBehaviour::IgnoreTerm)
            signal(SIGTERM, SIG_IGN);
        if (behaviour == TBehaviour::CatchTerm)
            signal(SIGTERM, ExitCleanly);
        const char byte = 1;
        if (write(ready[1], &byte, 1) != 1)
            _exit(126);
        for (;;)
            pause();
    }
    close(ready[1]);
    if (pid > 0 && behaviour != TBehaviour::ExitThree) {
        pollfd p{ready[0], POLLIN, 0};
        char byte = 0;
        if (poll(&p, 1, 10000) != 1 || read(ready[0], &byte, 1) != 1)
            ADD_FAILURE() << "the child never got ready";
    }
    close(ready[0]);
    return pid;
}

TEST(ChildProcess, EveryWaitEndsWithinItsBound) {
    constexpr auto kGrace = 300ms;
    struct {
        const char* Name;
        TBehaviour Behaviour;
        bool Stop; // StopChild at once, or WaitForChild with a short limit
        TChildEnd::TWay Way;
        int Code;
        std::chrono::milliseconds AtLeast;
    } cases[] = {
        {"ends on its own", TBehaviour::ExitThree, false, TChildEnd::Exited, 3, 0ms},
        {"ended before it was stopped", TBehaviour::ExitThree, true, TChildEnd::Exited, 3, 0ms},
        {"runs on past the limit", TBehaviour::RunOn, false, TChildEnd::Terminated, 128 + SIGTERM,
         100ms},
        {"stopped", TBehaviour::RunOn, true, TChildEnd::Terminated, 128 + SIGTERM, 0ms},
        {"catches SIGTERM and exits", TBehaviour::CatchTerm, true, TChildEnd::Terminated, 0, 0ms},
        {"ignores SIGTERM", TBehaviour::IgnoreTerm, true, TChildEnd::Killed, 128 + SIGKILL, kGrace},
        {"ignores SIGTERM past the limit", TBehaviour::IgnoreTerm, false, TChildEnd::Killed,
         128 + SIGKILL, 100ms + kGrace},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const pid_t pid = StartChild(c.Behaviour);
        ASSERT_GT(pid, 0);
        if (c.Stop && c.Behaviour == TBehaviour::ExitThree)
            std::this_thread::sleep_for(100ms); // a zombie by now
        const auto t0 = std::chrono::steady_clock::now();
        const TChildEnd end = c.Stop ? StopChild(pid, kGrace) : WaitForChild(pid, 100ms, kGrace);
        const auto took = std::chrono::steady_clock::now() - t0;
        EXPECT_EQ(end.Way, c.Way) << end.Describe();
        if (end.Way == TChildEnd::Lost) { // a broken helper must not leave the child behind
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        EXPECT_EQ(end.Code(), c.Code);
        EXPECT_EQ(end.OnItsOwn(), c.Way == TChildEnd::Exited);
        EXPECT_GE(took, c.AtLeast);
        // Generous for a loaded machine, far below a hang.
        EXPECT_LT(took, c.AtLeast + 4s);
    }
}

TEST(ChildProcess, AProcessThatIsNotOurChildIsLostAtOnce) {
    const auto t0 = std::chrono::steady_clock::now();
    const TChildEnd end = StopChild(getppid());
    EXPECT_EQ(end.Way, TChildEnd::Lost);
    EXPECT_EQ(end.Code(), -1);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 1s);
    EXPECT_EQ(WaitForChild(-1, 10s).Way, TChildEnd::Lost);
}

} // namespace

} // namespace lumo
