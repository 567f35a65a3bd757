// Menu templates: the reader refuses what is cut short or nests too deep; what it accepts keeps
// within its bytes and depth, and a frame is made with it exactly when it is accepted. The frame's
// action bar and pull-downs then take the input made from the bytes behind cb, and the frame goes
// without leaving a window.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/common/fuzz_support.h"
#include "platform/little_endian.h"
#include "platform/resources.h"
#include "platform/win/menu_template.h"
#include "platform/win/testing.h"

namespace {

constexpr USHORT kMenuId = 901;
constexpr char kClientClass[] = "FuzzMenuClient";
constexpr int kMostLevels = 9;  // the bar and eight nested pull-downs

MRESULT ClientProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

// Items and levels below `items`, or -1 past the deepest allowed level.
int depth_of(const std::vector<lx::win::MenuItem>& items, int level)
{
    if (level > kMostLevels) return -1;
    int deepest = level;
    for (const lx::win::MenuItem& item : items) {
        if (!(item.style & MIS_SUBMENU)) {
            if (!item.submenu.empty()) return -1;
            continue;
        }
        int d = depth_of(item.submenu, level + 1);
        if (d < 0) return -1;
        deepest = std::max(deepest, d);
    }
    return deepest;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static HAB hab = [] {
        HAB h = lx::fuzz::headless_windows();
        WinRegisterClass(h, kClientClass, ClientProc, CS_SIZEREDRAW, 0);
        return h;
    }();
    std::span<const uint8_t> bytes(data, size);
    auto items = lx::win::parse_menu_template(bytes);
    if (items && depth_of(*items, 1) < 0) __builtin_trap();

    size_t cb = size >= 2 ? lx::le16(bytes, 0) : 0;
    if (cb > size) cb = size;
    static std::vector<uint8_t> resource;  // the resource table keeps a pointer to it
    resource.assign(data, data + cb);
    const lx::ResourceEntry entry{RT_MENU, kMenuId, resource.data(), resource.size()};
    lx::add_resources(std::span(&entry, 1));

    ULONG flags = FCF_TITLEBAR | FCF_SYSMENU | FCF_MENU | FCF_SIZEBORDER;
    HWND client = 0;
    HWND frame =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &flags, kClientClass, "Fuzz", 0, 0, kMenuId, &client);
    if ((frame != 0) != items.has_value()) __builtin_trap();
    if (!frame) return 0;
    WinSetFocus(HWND_DESKTOP, client);
    lx::fuzz::feed_host_input(hab, frame, bytes.subspan(cb));
    WinDestroyWindow(frame);
    lx::win::testing::run_until_idle(hab);
    if (WinIsWindow(hab, frame) || WinIsWindow(hab, client)) __builtin_trap();
    return 0;
}
