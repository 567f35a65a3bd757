/*
 * Hands traced calls, reports and messages to two readers: one installed hook, and lines on
 * standard error for the chosen channels. The hook and the channel mask are the shared state, and
 * a change to either recomputes the flag that the trace macros test before they call in here.
 * Platform calls can reach both readers, while reports and messages reach standard error alone.
 * The text of the lines comes from the trace_format functions; this code decides who gets them.
 */
#include "platform/trace.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "platform/printable.h"
#include "platform/trace_format.h"

namespace lx {
namespace {

TraceHook& hook()
{
    // Built on first use, so a static initialiser elsewhere can install a hook whatever the order
    // of initialisation.
    static TraceHook h;
    return h;
}
unsigned g_channels = 0;

void update_enabled()
{
    // Has to follow each change of the hook or the mask: with a stale false flag the macros would
    // skip their calls.
    detail::trace_on = static_cast<bool>(hook()) || g_channels != 0;
}

const char* channel_name(unsigned channel)
{
    switch (channel) {
        case trace_channel::win:
            return "win";
        case trace_channel::gpi:
            return "gpi";
        case trace_channel::dos:
            return "dos";
        case trace_channel::a11y:
            return "a11y";
    }
    return "trace";
}

// One line on standard error, written at once so that lines never mix.
void write_line(unsigned channel, const std::string& text)
{
    std::string line = channel_name(channel);
    line += ": ";
    line += text;
    line += '\n';
    std::fwrite(line.data(), 1, line.size(), stderr);
}

// Keeps the order of the arguments, since TraceEntry::arg and the printed lines match values to
// names by position.
std::vector<uintptr_t> values(std::initializer_list<TraceValue> args)
{
    std::vector<uintptr_t> out;
    out.reserve(args.size());
    for (const TraceValue& v : args) out.push_back(v.value());
    return out;
}

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Only `a` is lowered, so `b` must already be lower case, as the words in kWords are.
bool same_word(std::string_view a, std::string_view b)
{
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != b[i]) return false;
    return true;
}

}  // namespace

uintptr_t TraceEntry::arg(std::string_view name) const
{
    if (site) {
        // The names are parsed again from the site's text: for "hwnd, (uintptr_t)pszFileName" the
        // name pszFileName is at index 1 and yields args[1]. An entry without a site has no names
        // and goes on to the throw.
        std::vector<std::string_view> names = trace_names(site->args);
        for (size_t i = 0; i < names.size() && i < args.size(); ++i)
            if (names[i] == name) return args[i];
    }
    throw std::out_of_range(std::string(call) + " has no argument " + std::string(name));
}

TraceHook set_trace_hook(TraceHook h)
{
    TraceHook previous = std::move(hook());
    hook() = std::move(h);
    update_enabled();
    return previous;
}

void set_trace_channels(unsigned channels)
{
    // Bits outside the known channels are dropped, so 0x1f is kept as 0xf.
    g_channels = channels & trace_channel::all;
    update_enabled();
}

unsigned trace_channels()
{
    return g_channels;
}

unsigned parse_trace_setting(std::string_view setting, std::vector<std::string>* refused)
{
    static constexpr struct {
        const char* name;
        unsigned channels;
    } kWords[] = {{"win", trace_channel::win},
                  {"gpi", trace_channel::gpi},
                  {"dos", trace_channel::dos},
                  {"a11y", trace_channel::a11y},
                  {"all", trace_channel::all}};
    // Entries apply from left to right, so order counts: "all,-a11y" gives 15 and then 7, but
    // "-a11y,all" ends at 15.
    unsigned channels = 0;
    while (!setting.empty()) {
        size_t comma = setting.find(',');
        std::string_view entry = trimmed(setting.substr(0, comma));
        setting = comma == std::string_view::npos ? std::string_view{} : setting.substr(comma + 1);
        if (entry.empty()) continue;
        bool off = entry.front() == '-';
        // Blanks may follow the sign. A lone "-" leaves an empty word, which matches no channel
        // and is refused.
        std::string_view word = entry.front() == '+' || off ? trimmed(entry.substr(1)) : entry;
        unsigned named = 0;
        for (const auto& w : kWords)
            if (same_word(word, w.name)) named = w.channels;
        if (!named) {
            if (refused) refused->emplace_back(entry);
            continue;
        }
        channels = off ? channels & ~named : channels | named;
    }
    return channels;
}

void trace_from_environment()
{
    const char* setting = std::getenv("LANTORIX_TRACE");
    std::vector<std::string> refused;
    unsigned channels = setting ? parse_trace_setting(setting, &refused) : 0;
    for (const std::string& entry : refused)
        std::fprintf(stderr,
                     "lantorix: LANTORIX_TRACE entry \"%s\" ignored: no such channel (win, gpi, dos, a11y or "
                     "all)\n",
                     printable(entry).c_str());
    set_trace_channels(channels);
}

void trace_call(const TraceSite& site, std::initializer_list<TraceValue> args, TraceValue result)
{
    // Tested again because the macros' flag may be on for a channel alone, and calling an empty
    // std::function throws. The entry keeps the site's address, so a site must outlive the entries
    // made from it; the macros make theirs static.
    if (hook() && site.hooked) hook()(TraceEntry{site.call, values(args), result.value(), &site});
    if (g_channels & site.channel) {
        uintptr_t r = result.value();
        write_line(site.channel, trace_call_line(site, values(args), &r));
    }
}

void trace_report(const TraceSite& site, std::initializer_list<TraceValue> args)
{
    if (g_channels & site.channel) write_line(site.channel, trace_call_line(site, values(args), nullptr));
}

void trace_message(TraceDelivery how, uint32_t hwnd, unsigned msg, const void* mp1, const void* mp2,
                   const void* result)
{
    if (!(g_channels & trace_channel::win)) return;
    auto r = reinterpret_cast<uintptr_t>(result);
    // A null result leaves the " = " part off the line; a posted message has no result yet.
    write_line(trace_channel::win, trace_message_line(how, hwnd, msg, reinterpret_cast<uintptr_t>(mp1),
                                                      reinterpret_cast<uintptr_t>(mp2),
                                                      how == TraceDelivery::posted ? nullptr : &r));
}

TraceRecorder::TraceRecorder()
{
    // The lambda holds `this`, so the recorder must stay at one address. The earlier hook is only
    // kept, not called, while this one is installed.
    previous_ = set_trace_hook([this](const TraceEntry& e) {
        if (on_call) on_call(e);
        entries_.push_back(e);
    });
}

TraceRecorder::~TraceRecorder()
{
    // Puts back the hook found at construction, so nested recorders must end in reverse order;
    // otherwise the hook of one already destroyed could be installed again.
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
