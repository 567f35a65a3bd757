// One summary line per case from the medians of its variants, printed after all benchmarks ran,
// with the spread of the repetitions (fastest-slowest) behind it, and then the ratios of each case:
//   bench CASE ours_ms=M best_peer=NAME peer_ms=P floor_ms=F spread_ms ours=A-B peer=C-D floor=E-F
//   ratio CASE ours/NAME=M/P ours/floor=M/F
// Variants are registered as "CASE/ours", "CASE/floor" and "CASE/<peer>", timed in milliseconds.
// A case given its amount of work (set_work) also shows the medians per unit of it, so that cases
// of one kind and growing size show at once whether the cost grows faster than the work:
//   bench CASE ... ms_per_MB ours=X peer=Y floor=Z
// Cases are listed in the order of their names, numbers in them by value (2048 before 16384).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace lx::bench {

struct Work {
    double amount;
    std::string unit;  // "MB", "1000 entries"
};

inline std::map<std::string, Work>& case_work()
{
    static std::map<std::string, Work> work;
    return work;
}

// The work one run of the case does: `amount` units.
inline void set_work(const std::string& case_name, double amount, const std::string& unit)
{
    case_work()[case_name] = Work{amount, unit};
}

// Names in order, runs of digits compared by their value.
struct NaturalOrder {
    bool operator()(const std::string& a, const std::string& b) const
    {
        size_t i = 0, j = 0;
        while (i < a.size() && j < b.size()) {
            if (std::isdigit(static_cast<unsigned char>(a[i])) &&
                std::isdigit(static_cast<unsigned char>(b[j]))) {
                size_t ie = i, je = j;
                while (ie < a.size() && std::isdigit(static_cast<unsigned char>(a[ie]))) ++ie;
                while (je < b.size() && std::isdigit(static_cast<unsigned char>(b[je]))) ++je;
                std::string x = a.substr(i, ie - i), y = b.substr(j, je - j);
                x.erase(0, std::min(x.find_first_not_of('0'), x.size()));
                y.erase(0, std::min(y.find_first_not_of('0'), y.size()));
                if (x.size() != y.size()) return x.size() < y.size();
                if (x != y) return x < y;
                i = ie, j = je;
            } else {
                if (a[i] != b[j]) return a[i] < b[j];
                ++i, ++j;
            }
        }
        return a.size() - i < b.size() - j;
    }
};

class SummaryReporter : public benchmark::ConsoleReporter {
public:
    SummaryReporter() : ConsoleReporter(OO_Tabular) {}
    // Shows the aggregates; keeps the medians and the range of the single repetitions.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        std::vector<Run> shown;
        for (const Run& run : runs) {
            std::string name = run.run_name.function_name;
            size_t slash = name.rfind('/');
            double ms = run.GetAdjustedRealTime() * multiplier_to_ms(run.time_unit);
            if (run.run_type == Run::RT_Aggregate) shown.push_back(run);
            if (run.error_occurred) failures_ += "bench " + name + " FAILED: " + run.error_message + "\n";
            if (slash == std::string::npos || run.error_occurred) continue;
            Timing& t = cases_[name.substr(0, slash)][name.substr(slash + 1)];
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median") {
                t.median = ms;
            } else if (run.run_type == Run::RT_Iteration) {
                t.fastest = t.repetitions ? std::min(t.fastest, ms) : ms;
                t.slowest = t.repetitions ? std::max(t.slowest, ms) : ms;
                ++t.repetitions;
            }
        }
        // Repetitions show as their aggregates; a case run once shows as it is.
        if (shown.empty() && !runs.empty() && runs.front().repetitions <= 1) shown = runs;
        if (!shown.empty()) ConsoleReporter::ReportRuns(shown);
    }

    void PrintSummary() const
    {
        std::cout << std::flush;
        std::string ratios;  // after the summary lines, in their order
        for (const auto& [name, variants] : cases_) {
            std::string best_peer = "none";
            Timing peer, ours, floor;
            for (const auto& [variant, t] : variants) {
                if (variant == "ours") {
                    ours = t;
                } else if (variant == "floor") {
                    floor = t;
                } else if (best_peer == "none" || t.median < peer.median) {
                    best_peer = variant;
                    peer = t;
                }
            }
            std::printf(
                "bench %s ours_ms=%.2f best_peer=%s peer_ms=%.2f floor_ms=%.2f spread_ms ours=%.2f-%.2f "
                "peer=%.2f-%.2f floor=%.2f-%.2f",
                name.c_str(), ours.median, best_peer.c_str(), peer.median, floor.median, ours.fastest,
                ours.slowest, peer.fastest, peer.slowest, floor.fastest, floor.slowest);
            auto work = case_work().find(name);
            if (work != case_work().end() && work->second.amount > 0) {
                double per = work->second.amount;
                std::string unit = work->second.unit;
                std::replace(unit.begin(), unit.end(), ' ', '_');
                std::printf(" ms_per_%s ours=%.3f peer=%.3f floor=%.3f", unit.c_str(), ours.median / per,
                            peer.median / per, floor.median / per);
            }
            std::printf("\n");
            ratios += "ratio " + name + " ours/" + best_peer + "=" + Ratio(ours.median, peer.median) +
                      " ours/floor=" + Ratio(ours.median, floor.median) + "\n";
        }
        std::fputs(ratios.c_str(), stdout);
        std::fputs(failures_.c_str(), stdout);
        std::fflush(stdout);
    }
    // A run that failed its own check (a wrong result) fails the benchmark.
    bool failed() const { return !failures_.empty(); }

private:
    static std::string Ratio(double a, double b)
    {
        if (a <= 0 || b <= 0) return "none";
        char text[32];
        std::snprintf(text, sizeof text, "%.2f", a / b);
        return text;
    }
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
    struct Timing {
        double median = 0, fastest = 0, slowest = 0;
        int repetitions = 0;
    };
    std::map<std::string, std::map<std::string, Timing>, NaturalOrder> cases_;
    std::string failures_;
};

// main() of a benchmark executable: medians of repeated runs, then the summary lines.
inline int RunWithSummary(int argc, char** argv)
{
    static char repetitions[] = "--benchmark_repetitions=9";
    static char program[] = "bench";
    // The defaults first, so that arguments given on the command line win.
    std::vector<char*> args{argc > 0 ? argv[0] : program, repetitions};
    for (int i = 1; i < argc; ++i) args.push_back(argv[i]);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintSummary();
    benchmark::Shutdown();
    return reporter.failed() ? 1 : 0;
}

}  // namespace lx::bench
