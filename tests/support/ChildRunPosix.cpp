#include "tests/support/ChildRun.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "tests/support/ChildProcess.h"

namespace lumo {

TChildResult RunChild(const TChildCommand& Command) {
    TChildResult result;
    const std::string out = Command.OutFile.empty() ? "/dev/null" : Command.OutFile;
    const std::string err = Command.ErrFile.empty() ? "/dev/null" : Command.ErrFile;
    // Everything the child needs is made before the fork: it only calls async-signal-safe
    // functions and the environment's, which no other thread of a test program touches.
    std::vector<char*> argv{const_cast<char*>(Command.Program.c_str())};
    for (const std::string& a : Command.Args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int e = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (o < 0 || e < 0 || dup2(o, 1) < 0 || dup2(e, 2) < 0)
            _exit(127);
        for (const std::string& name : Command.Unset)
            unsetenv(name.c_str());
        for (const auto& [name, value] : Command.Set)
            setenv(name.c_str(), value.c_str(), 1);
        execv(Command.Program.c_str(), argv.data());
        _exit(127);
    }
    if (pid < 0) {
        result.Ending = "could not be started";
        return result;
    }
    result.Started = true;
    const TChildEnd end = WaitForChild(pid, Command.Limit);
    result.InTime = end.OnItsOwn();
    result.Code = end.Code();
    result.Ending = end.Describe();
    return result;
}

} // namespace lumo
