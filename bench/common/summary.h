// One summary line per case from the medians of its variants, printed after all benchmarks ran:
//   bench CASE ours_ms=M best_peer=NAME peer_ms=P floor_ms=F
// Variants are registered as "CASE/ours", "CASE/floor" and "CASE/<peer>", timed in milliseconds.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace lx::bench {

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs) {
            if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "median") continue;
            std::string name = run.run_name.function_name;
            size_t slash = name.rfind('/');
            if (slash == std::string::npos) continue;
            double ms = run.GetAdjustedRealTime() * multiplier_to_ms(run.time_unit);
            cases_[name.substr(0, slash)][name.substr(slash + 1)] = ms;
        }
    }

    void PrintSummary() const
    {
        std::cout << std::flush;
        for (const auto& [name, variants] : cases_) {
            std::string best_peer = "none";
            double peer_ms = 0, ours_ms = 0, floor_ms = 0;
            for (const auto& [variant, ms] : variants) {
                if (variant == "ours") {
                    ours_ms = ms;
                } else if (variant == "floor") {
                    floor_ms = ms;
                } else if (best_peer == "none" || ms < peer_ms) {
                    best_peer = variant;
                    peer_ms = ms;
                }
            }
            std::printf("bench %s ours_ms=%.2f best_peer=%s peer_ms=%.2f floor_ms=%.2f\n", name.c_str(),
                        ours_ms, best_peer.c_str(), peer_ms, floor_ms);
        }
        std::fflush(stdout);
    }

private:
    static double multiplier_to_ms(benchmark::TimeUnit unit)
    {
        switch (unit) {
            case benchmark::kNanosecond:
                return 1e-6;
            case benchmark::kMicrosecond:
                return 1e-3;
            case benchmark::kMillisecond:
                return 1;
            default:
                return 1e3;
        }
    }
    std::map<std::string, std::map<std::string, double>> cases_;
};

// main() of a benchmark executable: medians of repeated runs, then the summary lines.
inline int RunWithSummary(int argc, char** argv)
{
    static char repetitions[] = "--benchmark_repetitions=9";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    static char program[] = "bench";
    // The defaults first, so that arguments given on the command line win.
    std::vector<char*> args{argc > 0 ? argv[0] : program, repetitions, aggregates};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return 0;
}

}  // namespace lx::bench
