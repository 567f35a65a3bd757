// The platform's trace: each traced call with its arguments and result, each message sent, posted
// or dispatched, and what the window services tell assistive technology. Two readers: a test's hook,
// which sees the calls, and standard error, one line each, for the channels LANTORIX_TRACE names
// (win, gpi, dos, a11y or all). Costs one branch while neither is on.
//
// A traced place names its values by the expressions it passes, and a line shows each value by
// its name's prefix, as the services' parameters are named: psz a string, hwnd a window, msg a
// message, h a handle, p a pointer, f a flag (fShow), fl and fs bits, rc an error code, and the
// rest as numbers. A cast in front of a name is passed over: (uintptr_t)pszFileName is a string.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lx {

// The channels of standard error, as bits.
namespace trace_channel {
enum : unsigned { win = 1u << 0, gpi = 1u << 1, dos = 1u << 2, a11y = 1u << 3, all = (1u << 4) - 1 };
}

// The channel of a platform call by its name: Win..., Gpi... and Dev..., Dos...; 0 for none.
constexpr unsigned trace_channel_of(std::string_view call)
{
    if (call.starts_with("Win")) return trace_channel::win;
    if (call.starts_with("Gpi") || call.starts_with("Dev")) return trace_channel::gpi;
    if (call.starts_with("Dos")) return trace_channel::dos;
    return 0;
}

// One traced place, as LX_TRACE and LX_TRACE_A11Y make it: what happens there, and its result's and
// arguments' expressions as written.
struct TraceSite {
    const char* call;    // "DosRead", "GpiSetBitmap", ...; for a report, what it tells ("activated")
    const char* result;  // the result's expression; empty for a report, which has none
    const char* args;    // the arguments' expressions, separated by commas
    unsigned channel;    // a trace_channel bit; 0: the hook's alone
    bool hooked = true;  // a platform call, which the hook sees; a report goes to standard error alone
};

// An argument or a result as an integer: a pointer by its address, a signed value sign-extended.
class TraceValue {
public:
    template <class T>
    requires std::is_integral_v<T> || std::is_enum_v<T> TraceValue(T v) : v_(static_cast<uintptr_t>(v)) {}
    template <class T>
    TraceValue(T* p) : v_(reinterpret_cast<uintptr_t>(p))
    {
    }
    TraceValue(std::nullptr_t) : v_(0) {}
    uintptr_t value() const { return v_; }

private:
    uintptr_t v_;
};

struct TraceEntry {
    const char* call;             // "DosRead", "GpiSetBitmap", ...
    std::vector<uintptr_t> args;  // the call's arguments as integers (pointers included), in order
    uintptr_t result;
    const TraceSite* site = nullptr;
    // The argument of that name, as the call names it ("hwnd", "pszFileName"); std::out_of_range
    // for a name it has not.
    uintptr_t arg(std::string_view name) const;
};

using TraceHook = std::function<void(const TraceEntry&)>;

// Installs the hook (an empty one removes it); returns the previous hook.
TraceHook set_trace_hook(TraceHook hook);

// The channels written to standard error (trace_channel bits; 0: none).
void set_trace_channels(unsigned channels);
unsigned trace_channels();
// The channels a LANTORIX_TRACE value names, its entries separated by commas: a channel, or all,
// optionally after + (the same) or - (that one off again), in any case, among blanks: "win,gpi",
// "all,-a11y". An entry that names none is added to `refused` and changes nothing; an empty one is
// passed over.
unsigned parse_trace_setting(std::string_view setting, std::vector<std::string>* refused);
// Standard error from now on gets the channels LANTORIX_TRACE names (nothing while it is unset or
// empty); each entry refused is reported there on a line of its own. The program's start-up calls
// this.
void trace_from_environment();

namespace detail {
inline bool trace_on = false;  // a hook or a channel: whether traced places do anything
}
inline bool trace_enabled()
{
    return detail::trace_on;
}

void trace_call(const TraceSite& site, std::initializer_list<TraceValue> args, TraceValue result);
void trace_report(const TraceSite& site, std::initializer_list<TraceValue> args);
// A message on its way to a window procedure, on the win channel: sent (with the procedure's
// result), posted (without), or taken from the queue and dispatched (with it).
enum class TraceDelivery { sent, posted, dispatched };
void trace_message(TraceDelivery how, uint32_t hwnd, unsigned msg, const void* mp1, const void* mp2,
                   const void* result);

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

// A platform call, once it has run: its name, its result and its arguments.
#define LX_TRACE(name, result, ...)                                                       \
    do {                                                                                  \
        if (::lx::trace_enabled()) {                                                      \
            static constexpr ::lx::TraceSite lx_trace_site{name, #result, #__VA_ARGS__,   \
                                                           ::lx::trace_channel_of(name)}; \
            ::lx::trace_call(lx_trace_site, {__VA_ARGS__}, result);                       \
        }                                                                                 \
    } while (0)

// What the window services tell assistive technology: on the a11y channel, never to the hook.
#define LX_TRACE_A11Y(what, ...)                                                              \
    do {                                                                                      \
        if (::lx::trace_enabled()) {                                                          \
            static constexpr ::lx::TraceSite lx_trace_site{what, "", #__VA_ARGS__,            \
                                                           ::lx::trace_channel::a11y, false}; \
            ::lx::trace_report(lx_trace_site, {__VA_ARGS__});                                 \
        }                                                                                     \
    } while (0)
