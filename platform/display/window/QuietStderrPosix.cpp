#include "platform/display/window/QuietStderr.h"

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace lumo {

TQuietStderr::TQuietStderr() {
    std::fflush(stderr);
    FSaved = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (FSaved >= 0 && null >= 0)
        dup2(null, STDERR_FILENO);
    if (null >= 0)
        close(null);
}

TQuietStderr::~TQuietStderr() {
    if (FSaved < 0)
        return;
    dup2(FSaved, STDERR_FILENO);
    close(FSaved);
}

} // namespace lumo
