// The CPU sets that benchmarks run their cases on: every CPU this process may use, and the first
// four and the first two of them, as on the machines many users have. A case on a smaller set
// carries its size in its name ("load-24bpp-8192-first-2cpu"); LX_BENCH_CPUS chooses the sets
// ("all 4 2" by default; a set as large as the machine is the "all" one and is left out).
#pragma once

#include <sched.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace lx::bench {

struct CpuSet {
    std::string suffix;       // "", "-4cpu", "-2cpu"
    std::vector<int> cpus;    // the CPUs the measured processes run on
    std::vector<int> others;  // the usable CPUs outside the set, where a measuring process can wait

    bool all() const { return others.empty(); }
    // "0,1": the form taskset takes.
    std::string list() const { return join(cpus); }
    std::string others_list() const { return join(others); }
    // A prefix for a shell command that runs it on this set ("" for all CPUs).
    std::string taskset() const { return all() ? "" : "taskset -c " + list() + " "; }

    static std::string join(const std::vector<int>& cpus)
    {
        std::string text;
        for (int cpu : cpus) {
            if (!text.empty()) text += ',';
            text += std::to_string(cpu);
        }
        return text;
    }
};

inline std::vector<int> usable_cpu_list()
{
    cpu_set_t set;
    std::vector<int> cpus;
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &set)) cpus.push_back(cpu);
    }
    return cpus;
}

// Pins the calling process (its threads to come) to `cpus`; false when the system refuses.
inline bool pin_to(const std::vector<int>& cpus)
{
    cpu_set_t set;
    CPU_ZERO(&set);
    for (int cpu : cpus) CPU_SET(cpu, &set);
    return !cpus.empty() && sched_setaffinity(0, sizeof set, &set) == 0;
}

// "0,1" into its CPUs.
inline std::vector<int> parse_cpu_list(const std::string& text)
{
    std::vector<int> cpus;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        if (!item.empty()) cpus.push_back(std::atoi(item.c_str()));
    return cpus;
}

inline std::vector<CpuSet> cpu_sets()
{
    std::vector<int> usable = usable_cpu_list();
    const char* chosen = std::getenv("LX_BENCH_CPUS");
    std::stringstream in(chosen && *chosen ? chosen : "all 4 2");
    std::vector<CpuSet> sets;
    std::string word;
    while (in >> word) {
        size_t count = word == "all" ? usable.size() : size_t(std::atoi(word.c_str()));
        if (count == 0 || count > usable.size()) continue;
        if (word != "all" && count == usable.size()) continue;  // the "all" set
        CpuSet set;
        if (count < usable.size()) set.suffix.append("-").append(std::to_string(count)).append("cpu");
        set.cpus.assign(usable.begin(), usable.begin() + long(count));
        set.others.assign(usable.begin() + long(count), usable.end());
        sets.push_back(set);
    }
    return sets;
}

}  // namespace lx::bench
