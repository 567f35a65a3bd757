/*
 * Walks the received messages and the expected rows together with one index each, noting which
 * belong side by side. The walk is greedy and never goes back: a row is matched, skipped if
 * optional, or counted as a mismatch. After a mismatch it carries on, so that the pair list covers
 * both sequences; the text helpers format that list only when the comparison failed.
 */
#include "tests/support/sequence.h"

#include <cstdio>
#include <optional>
#include <sstream>
#include <string>

namespace lx::test {
namespace {

// A linear search; null for a message not in the table, which message_text() then prints as its
// number.
const char* message_name(USHORT msg)
{
    struct Name {
        USHORT msg;
        const char* name;
    };
    static const Name kNames[] = {
        {WM_NULL, "WM_NULL"},
        {WM_CREATE, "WM_CREATE"},
        {WM_DESTROY, "WM_DESTROY"},
        {WM_ENABLE, "WM_ENABLE"},
        {WM_SHOW, "WM_SHOW"},
        {WM_MOVE, "WM_MOVE"},
        {WM_SIZE, "WM_SIZE"},
        {WM_SETWINDOWPARAMS, "WM_SETWINDOWPARAMS"},
        {WM_QUERYWINDOWPARAMS, "WM_QUERYWINDOWPARAMS"},
        {WM_ACTIVATE, "WM_ACTIVATE"},
        {WM_SETFOCUS, "WM_SETFOCUS"},
        {WM_COMMAND, "WM_COMMAND"},
        {WM_SYSCOMMAND, "WM_SYSCOMMAND"},
        {WM_PAINT, "WM_PAINT"},
        {WM_TIMER, "WM_TIMER"},
        {WM_CLOSE, "WM_CLOSE"},
        {WM_QUIT, "WM_QUIT"},
        {WM_CONTROL, "WM_CONTROL"},
        {WM_VSCROLL, "WM_VSCROLL"},
        {WM_HSCROLL, "WM_HSCROLL"},
        {WM_QUERYDLGCODE, "WM_QUERYDLGCODE"},
        {WM_INITDLG, "WM_INITDLG"},
        {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
        {WM_BUTTON1DOWN, "WM_BUTTON1DOWN"},
        {WM_BUTTON1UP, "WM_BUTTON1UP"},
        {WM_BUTTON1DBLCLK, "WM_BUTTON1DBLCLK"},
        {WM_BUTTON2DOWN, "WM_BUTTON2DOWN"},
        {WM_BUTTON2UP, "WM_BUTTON2UP"},
        {WM_BUTTON2DBLCLK, "WM_BUTTON2DBLCLK"},
        {WM_CHAR, "WM_CHAR"},
    };
    for (const Name& n : kNames) {
        if (n.msg == msg) return n.name;
    }
    return nullptr;
}

// A parameter as hex, with its two 16-bit halves when it fits in 32 bits (most are MPFROM2SHORT).
std::string param_text(uintptr_t v)
{
    char text[64];
    // MPFROM2SHORT(640, 380) prints as 0x17c0280 (640,380). The halves pass through SHORT, so
    // 0xffff in a half shows as -1.
    if (v <= UINT32_MAX)
        std::snprintf(text, sizeof text, "0x%x (%d,%d)", static_cast<unsigned>(v),
                      static_cast<SHORT>(v & 0xffff), static_cast<SHORT>(v >> 16));
    else
        std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(v));
    return text;
}

std::string message_text(USHORT msg)
{
    if (const char* name = message_name(msg)) return name;
    char text[16];
    std::snprintf(text, sizeof text, "msg 0x%04x", msg);
    return text;
}

std::string window_text(HWND hwnd)
{
    // Padded to the eight characters of %08x, so the columns line up.
    if (hwnd == kAnyWindow) return "any     ";
    char text[16];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(hwnd));
    return text;
}

std::string describe(const Received& r)
{
    return window_text(r.hwnd) + " " + message_text(r.msg) + " mp1 " + param_text(r.mp1) + " mp2 " +
           param_text(r.mp2);
}

std::string describe(const Row& r)
{
    auto param = [](const Param& p) { return p.any ? std::string("any") : param_text(p.value); };
    return window_text(r.hwnd) + " " + message_text(r.msg) + " mp1 " + param(r.mp1) + " mp2 " + param(r.mp2) +
           (r.mark == kOptional ? " (optional)" : "");
}

bool matches(const Received& got, const Row& want)
{
    return (want.hwnd == kAnyWindow || got.hwnd == want.hwnd) && got.msg == want.msg &&
           (want.mp1.any || got.mp1 == want.mp1.value) && (want.mp2.any || got.mp2 == want.mp2.value);
}

// Both sequences, the rows that matched paired, and a mark at the first that did not.
std::string side_by_side(const std::vector<Received>& got, const std::vector<Row>& want,
                         const std::vector<std::pair<int, int>>& pairs, size_t failed_at)
{
    std::ostringstream out;
    out << "the sequences part at row " << failed_at << " (expected | received):\n";
    for (size_t k = 0; k < pairs.size(); ++k) {
        auto [w, g] = pairs[k];
        std::string left = w >= 0 ? describe(want[static_cast<size_t>(w)]) : "";
        std::string right = g >= 0 ? describe(got[static_cast<size_t>(g)]) : "";
        // A left text of 62 characters or more gets one space; for a longer one, 62 - size would
        // wrap round as unsigned.
        out << (k == failed_at ? "=> " : "   ") << left
            << std::string(left.size() < 62 ? 62 - left.size() : 1, ' ') << "| " << right << "\n";
    }
    return out.str();
}

}  // namespace

testing::AssertionResult sequence_matches(const std::vector<Received>& got, const std::vector<Row>& want)
{
    std::vector<std::pair<int, int>> pairs;  // (row of want, row of got), -1 for none
    size_t g = 0, w = 0;
    std::optional<size_t> failed;
    // Each pass advances w, g or both, so the loop ends after at most want.size() + got.size()
    // passes.
    while (w < want.size() || g < got.size()) {
        // The match is tried before the skip, so an optional row takes the first message that fits
        // it even if a required row behind it needs that message: optional WM_PAINT then required
        // WM_PAINT fails against a single WM_PAINT.
        if (w < want.size() && g < got.size() && matches(got[g], want[w])) {
            pairs.emplace_back(static_cast<int>(w++), static_cast<int>(g++));
        } else if (w < want.size() && want[w].mark == kOptional) {
            pairs.emplace_back(static_cast<int>(w++), -1);
        } else {
            // An index into pairs, taken before the push, and so the printed line to mark. Rows A,
            // optional B, C against messages A, D give the pairs (0,0), (1,-1), (2,1) and failed =
            // 2, though D is message 1.
            if (!failed) failed = pairs.size();
            // Show the rest of both, paired row by row.
            pairs.emplace_back(w < want.size() ? static_cast<int>(w++) : -1,
                               g < got.size() ? static_cast<int>(g++) : -1);
        }
    }
    if (!failed) return testing::AssertionSuccess();
    return testing::AssertionFailure() << side_by_side(got, want, pairs, *failed);
}

}  // namespace lx::test
