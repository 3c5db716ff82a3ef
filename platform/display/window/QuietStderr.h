#pragma once
// Standard error goes nowhere while the object lives (the null device of the system built for:
// QuietStderrPosix.cpp, QuietStderrWindows.cpp).
namespace lumo {

class TQuietStderr {
public:
    TQuietStderr();
    ~TQuietStderr();
    TQuietStderr(const TQuietStderr&) = delete;
    TQuietStderr& operator=(const TQuietStderr&) = delete;

private:
    int FSaved = -1;
};

} // namespace lumo
