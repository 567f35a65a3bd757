/*
 * Builds the text of trace lines from raw integers and the source expressions they were passed as.
 * trace_names cuts an argument list into one name for each expression, kind_of picks a way of
 * reading from the name's prefix, and trace_value_text prints the value that way, with constant
 * tables supplying symbolic names. trace_call_line and trace_message_line put these pieces
 * together. Names and values are matched by position alone, and a name that reads as a string
 * makes the value be followed as an address.
 */
#include "platform/trace_format.h"

#include <cctype>
#include <cinttypes>
#include <cstdio>

#include "platform/os2.h"

namespace lx {
namespace {

enum class Kind { number, hex, pointer, handle, window, message, flag, string, class_name, error };

// False past the end, so a name that is just "f" is not taken for a flag.
bool upper_at(std::string_view s, size_t i)
{
    return i < s.size() && std::isupper(static_cast<unsigned char>(s[i]));
}

// The services' parameters are named by their type's prefix; a line shows each value as its type.
Kind kind_of(std::string_view name)
{
    // The tests run from the narrow prefix to the wide one, and the first match wins: hwndFrame
    // must meet "hwnd" before "h", and pszTitle "psz" before "p". The capital after "f" parts
    // fShow, a flag, from flStyle, which falls through to hex.
    if (name == "TRUE" || name == "FALSE" || name == "ok" || (name.starts_with("f") && upper_at(name, 1)))
        return Kind::flag;
    if (name.starts_with("psz")) {
        // Shown as an address only, because the text behind it need not be a string.
        if (name.ends_with("Buf") || name.ends_with("Buffer")) return Kind::pointer;  // filled by the call
        return name.find("Class") != std::string_view::npos ? Kind::class_name : Kind::string;
    }
    if (name.starts_with("hwnd")) return Kind::window;
    if (name == "msg" || (name.starts_with("msg") && upper_at(name, 3))) return Kind::message;
    if (name == "mp1" || name == "mp2" || name.starts_with("mr")) return Kind::hex;
    if (name.starts_with("p")) return Kind::pointer;
    // The capital must come within the first five characters: it is at index 4 in aptlPoints and 2
    // in alArray. With no capital the search returns npos, which is far above 4.
    if (name.starts_with("a") && name.find_first_of("ABCDEFGHIJKLMNOPQRSTUVWXYZ") <= 4)
        return Kind::pointer;  // an array: aptlPoints, alArray
    if (name.starts_with("h")) return Kind::handle;
    if (name == "rc") return Kind::error;
    if (name.starts_with("fl") || name.starts_with("fs") || name.starts_with("rgf") || name == "sel" ||
        name.ends_with("Attribute"))
        return Kind::hex;
    return Kind::number;
}

struct Named {
    uintptr_t value;
    const char* name;
};
// The cast lets constants of different integer types share one table, and #constant prints the
// name as the source spells it.
#define LX_NAMED(constant)                          \
    {                                               \
        static_cast<uintptr_t>(constant), #constant \
    }

constexpr Named kWindows[] = {LX_NAMED(HWND_DESKTOP), LX_NAMED(HWND_OBJECT), LX_NAMED(HWND_TOP),
                              LX_NAMED(HWND_BOTTOM)};
// Not constexpr like the other tables, because reinterpret_cast from a pointer is not allowed in a
// constant expression.
const Named kClasses[] = {
    {reinterpret_cast<uintptr_t>(WC_FRAME), "WC_FRAME"},
    {reinterpret_cast<uintptr_t>(WC_BUTTON), "WC_BUTTON"},
    {reinterpret_cast<uintptr_t>(WC_MENU), "WC_MENU"},
    {reinterpret_cast<uintptr_t>(WC_STATIC), "WC_STATIC"},
    {reinterpret_cast<uintptr_t>(WC_ENTRYFIELD), "WC_ENTRYFIELD"},
    {reinterpret_cast<uintptr_t>(WC_LISTBOX), "WC_LISTBOX"},
    {reinterpret_cast<uintptr_t>(WC_SCROLLBAR), "WC_SCROLLBAR"},
    {reinterpret_cast<uintptr_t>(WC_TITLEBAR), "WC_TITLEBAR"},
};
constexpr Named kErrors[] = {
    LX_NAMED(NO_ERROR),
    LX_NAMED(ERROR_INVALID_FUNCTION),
    LX_NAMED(ERROR_FILE_NOT_FOUND),
    LX_NAMED(ERROR_PATH_NOT_FOUND),
    LX_NAMED(ERROR_TOO_MANY_OPEN_FILES),
    LX_NAMED(ERROR_ACCESS_DENIED),
    LX_NAMED(ERROR_INVALID_HANDLE),
    LX_NAMED(ERROR_NOT_ENOUGH_MEMORY),
    LX_NAMED(ERROR_INVALID_DRIVE),
    LX_NAMED(ERROR_NO_MORE_FILES),
    LX_NAMED(ERROR_INVALID_PARAMETER),
    LX_NAMED(ERROR_BUFFER_OVERFLOW),
    LX_NAMED(ERROR_FILENAME_EXCED_RANGE),
};

// A message, and how its parameters read where they are more than bits: by a name as in kind_of.
struct Message {
    // mp1 and mp2 hold a name for kind_of to read, not a value; the defaults make a parameter
    // print as hex.
    unsigned msg;
    const char* name;
    const char* mp1 = "mp1";
    const char* mp2 = "mp2";
};
// The ## drops the comma when no names are given, so the defaults of Message apply. Names fill mp1
// first: to set only mp2, an entry must spell out "mp1" before it, as WM_ACTIVATE does.
#define LX_MESSAGE(msg, ...)     \
    {                            \
        msg, #msg, ##__VA_ARGS__ \
    }

constexpr Message kMessages[] = {
    LX_MESSAGE(WM_NULL),
    LX_MESSAGE(WM_CREATE),
    LX_MESSAGE(WM_DESTROY),
    LX_MESSAGE(WM_ENABLE),
    LX_MESSAGE(WM_SHOW),
    LX_MESSAGE(WM_MOVE),
    LX_MESSAGE(WM_SIZE),
    LX_MESSAGE(WM_SETWINDOWPARAMS),
    LX_MESSAGE(WM_QUERYWINDOWPARAMS),
    LX_MESSAGE(WM_ACTIVATE, "mp1", "hwnd"),
    LX_MESSAGE(WM_SETFOCUS, "hwnd"),
    LX_MESSAGE(WM_COMMAND),
    LX_MESSAGE(WM_SYSCOMMAND),
    LX_MESSAGE(WM_PAINT),
    LX_MESSAGE(WM_TIMER),
    LX_MESSAGE(WM_CLOSE),
    LX_MESSAGE(WM_QUIT),
    LX_MESSAGE(WM_CONTROL),
    LX_MESSAGE(WM_VSCROLL),
    LX_MESSAGE(WM_HSCROLL),
    LX_MESSAGE(WM_QUERYDLGCODE),
    LX_MESSAGE(WM_INITDLG, "hwnd"),
    LX_MESSAGE(WM_MOUSEMOVE),
    LX_MESSAGE(WM_BUTTON1DOWN),
    LX_MESSAGE(WM_BUTTON1UP),
    LX_MESSAGE(WM_BUTTON1DBLCLK),
    LX_MESSAGE(WM_BUTTON2DOWN),
    LX_MESSAGE(WM_BUTTON2UP),
    LX_MESSAGE(WM_BUTTON2DBLCLK),
    LX_MESSAGE(WM_CHAR),
    LX_MESSAGE(BM_CLICK),
    LX_MESSAGE(EM_QUERYCHANGED),
    LX_MESSAGE(EM_QUERYSEL),
    LX_MESSAGE(EM_SETSEL),
    LX_MESSAGE(EM_SETTEXTLIMIT),
    LX_MESSAGE(EM_CUT),
    LX_MESSAGE(EM_COPY),
    LX_MESSAGE(EM_CLEAR),
    LX_MESSAGE(EM_PASTE),
    LX_MESSAGE(LM_QUERYITEMCOUNT),
    LX_MESSAGE(LM_INSERTITEM, "mp1", "pszItem"),
    LX_MESSAGE(LM_SETTOPINDEX),
    LX_MESSAGE(LM_DELETEITEM),
    LX_MESSAGE(LM_SELECTITEM),
    LX_MESSAGE(LM_QUERYSELECTION),
    LX_MESSAGE(LM_SETITEMTEXT, "mp1", "pszItem"),
    LX_MESSAGE(LM_QUERYITEMTEXTLENGTH),
    LX_MESSAGE(LM_QUERYITEMTEXT),
    LX_MESSAGE(LM_QUERYTOPINDEX),
    LX_MESSAGE(LM_DELETEALL),
};

// Null for a message not in the table; callers then show its number and read both parameters as
// hex.
const Message* find_message(unsigned msg)
{
    for (const Message& m : kMessages)
        if (m.msg == msg) return &m;
    return nullptr;
}

template <size_t N>
const char* name_in(const Named (&table)[N], uintptr_t value)
{
    // The first match wins, so if two names in a table share a value, the earlier one is printed.
    for (const Named& n : table)
        if (n.value == value) return n.name;
    return nullptr;
}

std::string hex(uintptr_t v)
{
    // Room enough for a 64-bit value: "0x", 16 digits and the terminator take 19 bytes.
    char text[24];
    std::snprintf(text, sizeof text, "0x%" PRIxPTR, v);
    return text;
}

// Quoted, with \\, \" and every byte outside printable ASCII escaped (code page 850 is no
// terminal's), at most kShown characters.
std::string quoted(const char* s)
{
    constexpr size_t kShown = 200;
    std::string out = "\"";
    size_t n = 0;
    // The limit counts bytes of the source, not of the output: an escaped byte takes four
    // characters, so 200 bytes can become 800 between the quotes.
    for (; s[n] && n < kShown; ++n) {
        // Unsigned, so that byte 0x84 compares as 132 and prints as \x84; a negative char would be
        // sign-extended to more digits.
        auto c = static_cast<unsigned char>(s[n]);
        if (c == '\\' || c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c >= 0x7f) {
            char esc[8];
            std::snprintf(esc, sizeof esc, "\\x%02x", c);
            out += esc;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    // The loop stopped either at the terminator or at the limit. A string of exactly 200 bytes has
    // its terminator here and gets no dots.
    if (s[n]) out += "...";
    return out;
}

std::string with_name(uintptr_t v, const char* name)
{
    // Printed as signed, so a value of -1 that was sign-extended on its way in reads as -1 again.
    return std::to_string(static_cast<intptr_t>(v)) + (name ? std::string(" (") + name + ")" : "");
}

// The values of a call, each named; mp1 and mp2 read as the message before them says.
void append_values(std::string& line, std::span<const std::string_view> names,
                   std::span<const uintptr_t> values)
{
    // Set once an argument named exactly "msg" has been passed, so mp1 and mp2 take on a special
    // reading only when they come after it.
    const Message* message = nullptr;
    line += '(';
    for (size_t i = 0; i < values.size(); ++i) {
        // The values set the length: one without a name is printed bare, and names beyond the last
        // value are not used.
        std::string_view name = i < names.size() ? names[i] : std::string_view{};
        if (i) line += ", ";
        if (!name.empty()) {
            line += name;
            line += '=';
        }
        // Only the reading changes, not the label: after LM_INSERTITEM, mp2 is read as pszItem and
        // still printed as mp2="text".
        std::string_view reads_as = name;
        if (name == "msg") message = find_message(static_cast<unsigned>(values[i]));
        if (message && name == "mp1") reads_as = message->mp1;
        if (message && name == "mp2") reads_as = message->mp2;
        line += trace_value_text(reads_as, values[i]);
    }
    line += ')';
}

}  // namespace

// Splits at the commas outside parentheses and keeps the last identifier of each part, which
// passes over a cast: "hwnd, (uintptr_t)pszFileName" gives hwnd and pszFileName. The results are
// views into `expressions`, whose text must outlive them.
std::vector<std::string_view> trace_names(std::string_view expressions)
{
    std::vector<std::string_view> names;
    // A blank list means no arguments; without this test it would yield one empty name.
    if (expressions.find_first_not_of(' ') == std::string_view::npos) return names;
    size_t start = 0;
    int depth = 0;
    for (size_t i = 0; i <= expressions.size(); ++i) {
        // A comma supplied past the end closes the last part through the same path as the others.
        char c = i < expressions.size() ? expressions[i] : ',';
        if (c == '(') ++depth;
        if (c == ')') --depth;
        // A comma inside parentheses belongs to its part: "f(a, b), rc" makes two parts, named b
        // and rc.
        if (c != ',' || depth > 0) continue;
        std::string_view part = expressions.substr(start, i - start);
        std::string_view last;
        for (size_t j = 0; j < part.size();) {
            auto ident = [&](size_t k, bool first) {
                auto ch = static_cast<unsigned char>(part[k]);
                return std::isalpha(ch) || ch == '_' || (!first && std::isdigit(ch));
            };
            // A letter right after a digit does not start a name, so the suffix in "1u" is not
            // taken for one.
            if (!ident(j, true) || (j > 0 && std::isdigit(static_cast<unsigned char>(part[j - 1])))) {
                ++j;
                continue;
            }
            size_t end = j;
            while (end < part.size() && ident(end, false)) ++end;
            last = part.substr(j, end - j);
            j = end;
        }
        // Added even when empty, as for a plain number, so that later names stay in step with
        // their values.
        names.push_back(last);
        start = i + 1;
    }
    return names;
}

std::string message_name(unsigned msg)
{
    const Message* m = find_message(msg);
    return m ? m->name : hex(msg);
}

// For string kinds `v` is followed as an address, so under a psz name it must be null or point to
// text that ends in a zero byte or runs past the 200 bytes shown.
std::string trace_value_text(std::string_view name, uintptr_t v)
{
    switch (kind_of(name)) {
        case Kind::number:
            return std::to_string(static_cast<intptr_t>(v));
        case Kind::hex:
            return hex(v);
        case Kind::pointer:
            return v ? hex(v) : "NULL";
        case Kind::handle:
            return v ? hex(v) : "0";
        case Kind::window:
            // The named windows are tried first, so a zero prints as "0" only if no listed
            // constant has that value.
            if (const char* n = name_in(kWindows, v)) return n;
            return v ? hex(v) : "0";
        case Kind::message:
            if (v == 0 && name.starts_with("msgFilter")) return "0";  // no filter
            return message_name(static_cast<unsigned>(v));
        case Kind::flag:
            // Other values are shown in hex rather than folded into TRUE, so an odd flag stays
            // visible.
            return v == 0 ? "FALSE" : v == 1 ? "TRUE" : hex(v);
        case Kind::class_name:
            // A value from 0xffff0000 to 0xffffffff is a class given by number, not the address of
            // a name, so it must be caught before the fall through to the string case, which would
            // read memory there.
            if ((v >> 16) == 0xffff) {
                const char* n = name_in(kClasses, v);
                return n ? n : hex(v);
            }
            [[fallthrough]];
        case Kind::string:
            return v ? quoted(reinterpret_cast<const char*>(v)) : "NULL";
        case Kind::error:
            return with_name(v, name_in(kErrors, v));
    }
    return hex(v);
}

std::string trace_call_line(const TraceSite& site, std::span<const uintptr_t> args, const uintptr_t* result)
{
    std::string line = site.call;
    std::vector<std::string_view> names = trace_names(site.args);
    append_values(line, names, args);
    if (result) {
        // The result is read by its own expression: "rc" adds the error's name, "TRUE" reads as a
        // flag, and an expression without an identifier prints as a signed number.
        std::vector<std::string_view> result_name = trace_names(site.result);
        line += " = ";
        line += trace_value_text(result_name.empty() ? std::string_view{} : result_name[0], *result);
    }
    return line;
}

std::string trace_message_line(TraceDelivery how, uint32_t hwnd, unsigned msg, uintptr_t mp1, uintptr_t mp2,
                               const uintptr_t* result)
{
    const Message* m = find_message(msg);
    std::string line = how == TraceDelivery::sent     ? "sent "
                       : how == TraceDelivery::posted ? "posted "
                                                      : "dispatched ";
    line += message_name(msg);
    line += "(hwnd=" + trace_value_text("hwnd", hwnd);
    // For a message in the table the parameters are read as its entry says, under unchanged
    // labels: WM_SETFOCUS shows mp1 as a window.
    line += ", mp1=" + trace_value_text(m ? m->mp1 : "mp1", mp1);
    line += ", mp2=" + trace_value_text(m ? m->mp2 : "mp2", mp2) + ")";
    // The result has no expression to name its kind, so it is printed as hex.
    if (result) line += " = " + hex(*result);
    return line;
}

}  // namespace lx
