#pragma once
// A console reporter that keeps each benchmark's time per iteration (the median when repeated),
// so that a program can print its ratio against a peer measured in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace lumo {

class TRatioReporter : public benchmark::ConsoleReporter {
public:
    struct TTimes {
        double Real = 0;
        double Cpu = 0;
    };
    std::map<std::string, TTimes> Times;

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                Times[r.run_name.function_name] = {r.GetAdjustedRealTime(), r.GetAdjustedCPUTime()};
        ConsoleReporter::ReportRuns(runs);
    }

    // Prints "what: R (real time), R (cpu time)" for num / den; nothing when either is missing.
    void PrintRatio(const char* what, const char* num, const char* den) const {
        const auto n = Times.find(num);
        const auto d = Times.find(den);
        if (n == Times.end() || d == Times.end() || d->second.Real <= 0 || d->second.Cpu <= 0)
            return;
        std::printf("%s: %.2f (real time), %.2f (cpu time)\n", what,
                    n->second.Real / d->second.Real, n->second.Cpu / d->second.Cpu);
    }
};

} // namespace lumo
