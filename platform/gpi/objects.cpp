/*
 * Keeps one process-wide GpiState, built on the first state() call, and passes each lookup,
 * insertion and removal to the table for that kind of handle.
 */
#include "platform/gpi/objects.h"

#include "platform/gpi/gpi_state.h"

namespace lx::gpi {

GpiState& state()
{
    static GpiState s;
    return s;
}

void reset_state()
{
    // Serials restart too: the next device context gets 0x10000001 again.
    state() = GpiState{};
}

DeviceContext* find_dc(HDC hdc)
{
    return state().dcs.find(hdc);
}
PresentationSpace* find_ps(HPS hps)
{
    return state().spaces.find(hps);
}
DeviceBitmap* find_bitmap(HBITMAP hbm)
{
    return state().bitmaps.find(hbm);
}

HDC add_dc(DeviceContext dc)
{
    return state().dcs.add(std::move(dc));
}
HPS add_ps(PresentationSpace ps)
{
    return state().spaces.add(std::move(ps));
}
HBITMAP add_bitmap(DeviceBitmap bitmap)
{
    return state().bitmaps.add(std::move(bitmap));
}
void remove_dc(HDC hdc)
{
    state().dcs.remove(hdc);
}
void remove_ps(HPS hps)
{
    state().spaces.remove(hps);
}
void remove_bitmap(HBITMAP hbm)
{
    state().bitmaps.remove(hbm);
}

void deselect_bitmap(PresentationSpace& ps)
{
    // The link has two ends; a bitmap already removed is not found, and then only the space's end
    // is cleared.
    if (DeviceBitmap* bitmap = find_bitmap(ps.hbmSelected)) bitmap->hpsSelectedIn = 0;
    ps.hbmSelected = 0;
}

}  // namespace lx::gpi
