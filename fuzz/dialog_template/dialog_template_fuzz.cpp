// Dialog templates: the reader refuses what does not hold together; a template it accepts is one
// tree of items, and if its frame is a frame and its classes exist, WinDlgBox builds the dialog,
// which paints, takes the input made from the bytes behind cbTemplate, ends with the value it was
// dismissed with and leaves no window behind.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <vector>

#include "fuzz/common/fuzz_support.h"
#include "platform/little_endian.h"
#include "platform/resources.h"
#include "platform/win/dlgtemplate.h"

namespace {

constexpr USHORT kDialogId = 900;
constexpr USHORT kRun = 0x1000;  // a message of the dialog's own
constexpr USHORT kDismissed = 0x4242;
constexpr char kNamedClass[] = "FuzzControl";
constexpr int kLargestSide = 2000;  // dialog units

HAB g_hab = 0;
HWND g_dialog = 0;
std::span<const uint8_t> g_input;

MRESULT NamedControlProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

MRESULT FuzzDialogProc(HWND dlg, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    switch (msg) {
        case WM_INITDLG:
            g_dialog = dlg;
            WinPostMsg(dlg, kRun, MPVOID, MPVOID);
            return MRFROMSHORT(FALSE);
        case kRun:
            lx::fuzz::feed_host_input(g_hab, dlg, g_input);
            WinDismissDlg(dlg, kDismissed);
            return 0;
        case WM_COMMAND:
            return 0;  // Enter and Esc leave the dialog up for the rest of the input
        default:
            return WinDefDlgProc(dlg, msg, mp1, mp2);
    }
}

// Each item but the frame has an earlier parent, and each parent as many children as it says.
bool is_one_tree(const lx::win::DialogTemplate& t)
{
    if (t.items.empty() || t.items[0].parent != -1) return false;
    std::vector<size_t> children(t.items.size(), 0);
    for (size_t i = 1; i < t.items.size(); ++i) {
        int parent = t.items[i].parent;
        if (parent < 0 || static_cast<size_t>(parent) >= i) return false;
        children[static_cast<size_t>(parent)]++;
    }
    for (size_t i = 0; i < t.items.size(); ++i) {
        if (children[i] != t.items[i].children) return false;
    }
    return !t.focus_item || (*t.focus_item > 0 && *t.focus_item < t.items.size());
}

bool classes_exist(const lx::win::DialogTemplate& t)
{
    if (t.items[0].predefined_class != WC_FRAME) return false;
    for (const lx::win::DialogItem& item : t.items) {
        if (!item.predefined_class && item.class_name != kNamedClass) return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (!g_hab) {
        g_hab = lx::fuzz::headless_windows();
        WinRegisterClass(g_hab, kNamedClass, NamedControlProc, 0, 0);
    }
    std::span<const uint8_t> bytes(data, size);
    auto t = lx::win::read_dialog_template(bytes);
    if (!t) return 0;
    if (!is_one_tree(*t)) __builtin_trap();
    if (!classes_exist(*t)) return 0;
    // Frames far larger than a screen cost a gigabyte of framebuffer a run; their refusal beyond
    // any screen is tested on its own.
    if (std::abs(t->items[0].cx) > kLargestSide || std::abs(t->items[0].cy) > kLargestSide) return 0;

    // The template as a resource, and the bytes behind it as input.
    size_t cb = lx::le16(bytes, 0);
    static std::vector<uint8_t> resource;  // the resource table keeps a pointer to it
    resource.assign(data, data + cb);
    g_input = bytes.subspan(cb);
    const lx::ResourceEntry entry{RT_DIALOG, kDialogId, resource.data(), resource.size()};
    lx::add_resources(std::span(&entry, 1));
    g_dialog = 0;
    USHORT result = WinDlgBox(HWND_DESKTOP, 0, FuzzDialogProc, 0, kDialogId, nullptr);
    // A window that cannot be made (a frame larger than any screen may not) is a clean refusal.
    if (g_dialog && result != kDismissed) __builtin_trap();
    if (!g_dialog && result != DID_ERROR) __builtin_trap();
    if (g_dialog && WinIsWindow(g_hab, g_dialog)) __builtin_trap();
    return 0;
}
