#pragma once
// Polls Done every 20 ms until it holds or Limit has passed: the tests' bounded wait for
// something another process does (a window that appears, a file that is written).
#include <chrono>
#include <functional>
#include <thread>

namespace lumo {

// Whether Done held within Limit (it is asked once more at the end).
inline bool WaitFor(const std::function<bool()>& Done, std::chrono::milliseconds Limit) {
    const auto end = std::chrono::steady_clock::now() + Limit;
    while (std::chrono::steady_clock::now() < end) {
        if (Done())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return Done();
}

} // namespace lumo
