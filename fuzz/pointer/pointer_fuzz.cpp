// Pointer files: the decoder accepts only a well-formed 32 x 32 file, and the picture it makes has
// only black, white, transparent and inverting pels. Drawn at a place and under a clip taken from
// the bytes behind the file, it changes no pel outside the clip, the surface or its own square. A
// frame takes the file as its icon exactly when the decoder accepts it.
#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "fuzz/common/fuzz_support.h"
#include "platform/resources.h"
#include "platform/win/pointer_image.h"

namespace {

constexpr USHORT kIconId = 902;
constexpr char kClientClass[] = "FuzzIconClient";
constexpr int32_t kSide = 48;

MRESULT ClientProc(HWND hwnd, USHORT msg, MPARAM mp1, MPARAM mp2)
{
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

LONG signed_byte(std::span<const uint8_t> b, size_t at)
{
    return at < b.size() ? static_cast<int8_t>(b[at]) : 0;
}

void check_drawing(const lx::win::PointerImage& img, std::span<const uint8_t> place)
{
    constexpr int n = lx::win::PointerImage::kSize;
    for (size_t i = 0; i < img.argb.size(); ++i) {
        uint32_t p = img.argb[i];
        bool ok = img.inverts[i] ? p == 0x80000000u : (p == 0 || p == 0xff000000u || p == 0xffffffffu);
        if (!ok) __builtin_trap();
    }
    RECTL clip{signed_byte(place, 0), signed_byte(place, 1), signed_byte(place, 2), signed_byte(place, 3)};
    LONG x = signed_byte(place, 4), y = signed_byte(place, 5);
    std::vector<uint32_t> pels(kSide * kSide);
    for (size_t i = 0; i < pels.size(); ++i) pels[i] = static_cast<uint32_t>(i * 2654435761u) & 0x00ffffffu;
    const std::vector<uint32_t> before = pels;
    lx::Surface s{pels.data(), kSide, kSide, kSide};
    img.draw(s, clip, x, y);
    for (int32_t py = 0; py < kSide; ++py) {
        for (int32_t px = 0; px < kSide; ++px) {
            bool inside = px >= std::max(clip.xLeft, x) && px < std::min(clip.xRight, x + n) &&
                          py >= std::max(clip.yBottom, y) && py < std::min(clip.yTop, y + n);
            size_t at = static_cast<size_t>(kSide - 1 - py) * kSide + static_cast<size_t>(px);
            if (!inside && pels[at] != before[at]) __builtin_trap();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static bool registered =
        WinRegisterClass(lx::fuzz::headless_windows(), kClientClass, ClientProc, CS_SIZEREDRAW, 0);
    if (!registered) abort();
    std::span<const uint8_t> bytes(data, size);
    size_t file = std::min(size, lx::win::PointerImage::kFileSize);
    auto img = lx::win::decode_pointer(bytes);
    if (img) check_drawing(*img, bytes.subspan(file));

    static std::vector<uint8_t> resource;  // the resource table keeps a pointer to it
    resource.assign(data, data + size);
    const lx::ResourceEntry entry{RT_POINTER, kIconId, resource.data(), resource.size()};
    lx::add_resources(std::span(&entry, 1));
    ULONG flags = FCF_TITLEBAR | FCF_ICON;
    HWND client = 0;
    HWND frame = WinCreateStdWindow(HWND_DESKTOP, 0, &flags, kClientClass, "Fuzz", 0, 0, kIconId, &client);
    if ((frame != 0) != img.has_value()) __builtin_trap();
    if (frame) WinDestroyWindow(frame);
    return 0;
}
