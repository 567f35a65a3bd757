// The graphics objects behind the handles: memory device contexts, presentation spaces and device
// bitmaps, and their lookups (the tables are in gpi_state.h). A stale handle or one of another kind
// finds nothing.
#pragma once

#include <cstdint>

#include "platform/gpi/packed_pels.h"
#include "platform/gpi/pel_buffer.h"
#include "platform/gpi/window_ps.h"
#include "platform/os2.h"

namespace lx::gpi {

struct DeviceContext {
    HPS hpsAssociated = 0;
};

struct PresentationSpace {
    enum class Kind { Memory, Window };
    Kind kind = Kind::Memory;
    HDC hdc = 0;               // memory: its device context (0 once that is closed)
    HBITMAP hbmSelected = 0;   // memory: the bitmap drawn on, 0 for none
    Surface window;            // window: the window's pels
    RECTL clip{};              // window: what drawing may touch, window coordinates
    bool drew_bitmap = false;  // window: a memory PS's bitmap has been blitted into it
    uint32_t background = kDefaultBackground;
};

// Of the device's format, one plane of 32 bits a pel (0x00RRGGBB), its pels kept packed.
struct DeviceBitmap {
    PelBuffer pels;
    int32_t cx = 0;
    int32_t cy = 0;
    HPS hpsSelectedIn = 0;

    PackedPels packed() const
    {
        return PackedPels{pels.data(), cx, cy, static_cast<ptrdiff_t>(packed_stride(cx))};
    }
};

inline constexpr uint64_t kMaxBitmapPels = uint64_t{1} << 28;

// Lookups: nullptr for 0, a stale handle or a handle of another kind.
DeviceContext* find_dc(HDC hdc);
PresentationSpace* find_ps(HPS hps);
DeviceBitmap* find_bitmap(HBITMAP hbm);

HDC add_dc(DeviceContext dc);
HPS add_ps(PresentationSpace ps);
HBITMAP add_bitmap(DeviceBitmap bitmap);
void remove_dc(HDC hdc);
void remove_ps(HPS hps);
void remove_bitmap(HBITMAP hbm);

// Takes the selected bitmap (if any) out of a memory PS.
void deselect_bitmap(PresentationSpace& ps);

}  // namespace lx::gpi
