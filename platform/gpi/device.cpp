// Memory device contexts, presentation spaces (memory and window) and the device's format.
#include <cstring>

#include "platform/gpi/objects.h"
#include "platform/trace.h"

namespace lx::gpi {

// Makes and ends both kinds of presentation space and tells drawing code what a space draws on. A
// memory space needs a device context first; the two name each other by handle, one to one, and
// whichever goes first clears the other's link. A window space carries its surface and clip
// itself. For a given handle at most one of ps_target and ps_bitmap succeeds, so a caller can try
// one and then the other.
HPS create_window_ps(const Surface& window, const RECTL& clip, uint32_t background)
{
    PresentationSpace ps;
    ps.kind = PresentationSpace::Kind::Window;
    ps.window = window;
    ps.clip = clip;
    ps.background = background;
    return add_ps(ps);
}

void destroy_window_ps(HPS hps)
{
    PresentationSpace* ps = find_ps(hps);
    // A memory space is left alone: removing it here would leave its context and its bitmap naming
    // a dead handle.
    if (ps && ps->kind == PresentationSpace::Kind::Window) remove_ps(hps);
}

bool window_ps_drew_bitmap(HPS hps)
{
    PresentationSpace* ps = find_ps(hps);
    return ps && ps->kind == PresentationSpace::Kind::Window && ps->drew_bitmap;
}

bool ps_target(HPS hps, Surface* surface, RECTL* clip)
{
    PresentationSpace* ps = find_ps(hps);
    if (!ps || ps->kind != PresentationSpace::Kind::Window) return false;
    if (surface) *surface = ps->window;
    if (clip) *clip = ps->clip;
    return true;
}

bool ps_bitmap(HPS hps, PackedPels* pels)
{
    PresentationSpace* ps = find_ps(hps);
    if (!ps || ps->kind != PresentationSpace::Kind::Memory) return false;
    // With no bitmap selected the handle is 0, which finds nothing, so the space has no pels to
    // offer.
    DeviceBitmap* bitmap = find_bitmap(ps->hbmSelected);
    if (!bitmap) return false;
    // This points into the bitmap's own buffer and holds only as long as the bitmap does.
    if (pels) *pels = bitmap->packed();
    return true;
}

}  // namespace lx::gpi

using namespace lx::gpi;
using lx::kDeviceBitsPerPel;

HDC DevOpenDC(HAB hab, LONG lType, PCSZ pszToken, LONG lCount, PVOID pdopData, HDC hdcComp)
{
    HDC hdc = 0;
    bool compatible = hdcComp == 0 || find_dc(hdcComp) != nullptr;
    bool token_ok = pszToken == nullptr || std::strcmp(pszToken, "*") == 0;
    if (lType == OD_MEMORY && compatible && token_ok && lCount >= 0) hdc = add_dc(DeviceContext{});
    LX_TRACE("DevOpenDC", hdc, hab, lType, pszToken, lCount, pdopData, hdcComp);
    return hdc;
}

HDC DevCloseDC(HDC hdc)
{
    HDC result = static_cast<HDC>(-1);
    if (DeviceContext* dc = find_dc(hdc)) {
        // A presentation space still associated loses its device and its bitmap.
        if (PresentationSpace* ps = find_ps(dc->hpsAssociated)) {
            deselect_bitmap(*ps);
            ps->hdc = 0;
        }
        remove_dc(hdc);
        result = 0;
    }
    LX_TRACE("DevCloseDC", result, hdc);
    return result;
}

HPS GpiCreatePS(HAB hab, HDC hdc, PSIZEL psizlPage, ULONG flOptions)
{
    HPS hps = 0;
    DeviceContext* dc = find_dc(hdc);
    bool options_ok = (flOptions & PU_PELS) && (flOptions & GPIA_ASSOC);
    bool page_ok = psizlPage == nullptr || (psizlPage->cx >= 0 && psizlPage->cy >= 0);
    // A context that already has a space is refused until GpiDestroyPS clears the link.
    if (dc && dc->hpsAssociated == 0 && options_ok && page_ok) {
        PresentationSpace ps;
        ps.kind = PresentationSpace::Kind::Memory;
        ps.hdc = hdc;
        hps = add_ps(ps);
        dc->hpsAssociated = hps;
    }
    LX_TRACE("GpiCreatePS", hps, hab, hdc, psizlPage, flOptions);
    return hps;
}

BOOL GpiDestroyPS(HPS hps)
{
    BOOL ok = FALSE;
    PresentationSpace* ps = find_ps(hps);
    if (ps && ps->kind == PresentationSpace::Kind::Memory) {
        deselect_bitmap(*ps);
        // Both links are cut while ps still points to a live object. If DevCloseDC came first,
        // ps->hdc is 0 and there is no context left to update.
        if (DeviceContext* dc = find_dc(ps->hdc)) dc->hpsAssociated = 0;
        remove_ps(hps);
        ok = TRUE;
    }
    LX_TRACE("GpiDestroyPS", ok, hps);
    return ok;
}

BOOL GpiQueryDeviceBitmapFormats(HPS hps, LONG lCount, PLONG alArray)
{
    BOOL ok = FALSE;
    if (find_ps(hps) && alArray && lCount >= 2) {
        // One format only: one plane of 32 bits per pel; further pairs are empty.
        for (LONG i = 0; i < lCount; ++i) alArray[i] = 0;
        // A count of 4, for example, returns 1, 32, 0, 0.
        alArray[0] = 1;
        alArray[1] = static_cast<LONG>(kDeviceBitsPerPel);
        ok = TRUE;
    }
    LX_TRACE("GpiQueryDeviceBitmapFormats", ok, hps, lCount, alArray);
    return ok;
}
