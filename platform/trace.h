// A recorder of platform calls for tests: when a hook is installed, each traced call reports its name,
// its main arguments and its result after it has run. Costs one branch when no hook is installed.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace lx {

struct TraceEntry {
    const char* call;             // "DosRead", "GpiSetBitmap", ...
    std::vector<uintptr_t> args;  // the call's arguments as integers (pointers included), in order
    uintptr_t result;
};

using TraceHook = std::function<void(const TraceEntry&)>;

// Installs the hook (an empty one removes it); returns the previous hook.
TraceHook set_trace_hook(TraceHook hook);
bool trace_enabled();
void trace_call(const char* call, std::initializer_list<uintptr_t> args, uintptr_t result);

// Records every traced call while alive; the usual way for a test to look at call sequences.
class TraceRecorder {
public:
    TraceRecorder();
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;
    const std::vector<TraceEntry>& entries() const { return entries_; }
    std::vector<std::string> calls() const;  // just the names, in order
    // Runs before the entry is stored; lets a test act at a given call (truncate a file, ...).
    std::function<void(const TraceEntry&)> on_call;

private:
    std::vector<TraceEntry> entries_;
    TraceHook previous_;
};

}  // namespace lx

#define LX_TRACE(name, result, ...)                                                            \
    do {                                                                                       \
        if (::lx::trace_enabled()) ::lx::trace_call(name, {__VA_ARGS__}, (uintptr_t)(result)); \
    } while (0)
