/*
 * Keeps one hook for the whole program and a flag that mirrors whether it is set, so an untraced
 * call costs a plain test. A recorder installs itself as the hook and puts the previous one back
 * when destroyed, so nested recorders must end in reverse order.
 */
#include "platform/trace.h"

namespace lx {
namespace {
TraceHook& hook()
{
    static TraceHook h;
    return h;
}
bool g_enabled = false;
}  // namespace

TraceHook set_trace_hook(TraceHook h)
{
    TraceHook previous = std::move(hook());
    hook() = std::move(h);
    g_enabled = static_cast<bool>(hook());
    return previous;
}

bool trace_enabled()
{
    return g_enabled;
}

void trace_call(const char* call, std::initializer_list<uintptr_t> args, uintptr_t result)
{
    if (g_enabled) hook()(TraceEntry{call, std::vector<uintptr_t>(args), result});
}

TraceRecorder::TraceRecorder()
{
    previous_ = set_trace_hook([this](const TraceEntry& e) {
        if (on_call) on_call(e);
        entries_.push_back(e);
    });
}

TraceRecorder::~TraceRecorder()
{
    set_trace_hook(std::move(previous_));
}

std::vector<std::string> TraceRecorder::calls() const
{
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& e : entries_) names.emplace_back(e.call);
    return names;
}

}  // namespace lx
