#include "platform/display/window/QuietStderr.h"

#include <cstdio>

#include <fcntl.h>
#include <io.h>

namespace lumo {

TQuietStderr::TQuietStderr() {
    std::fflush(stderr);
    FSaved = _dup(_fileno(stderr));
    const int null = _open("NUL", _O_WRONLY);
    if (FSaved >= 0 && null >= 0)
        _dup2(null, _fileno(stderr));
    if (null >= 0)
        _close(null);
}

TQuietStderr::~TQuietStderr() {
    if (FSaved < 0)
        return;
    std::fflush(stderr);
    _dup2(FSaved, _fileno(stderr));
    _close(FSaved);
}

} // namespace lumo
