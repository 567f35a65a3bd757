// The graphics services' state between calls, all of it in one place with one reset: the tables of
// memory device contexts, presentation spaces and device bitmaps behind the handles.
#pragma once

#include <unordered_map>

#include "platform/gpi/objects.h"

namespace lx::gpi {

enum HandleTag : ULONG { kTagDc = 1, kTagPs = 2, kTagBitmap = 3 };

// Objects of one kind by handle. A handle carries the kind's tag in its top bits and a serial that
// runs to 2^28 - 1 and then starts again at 1, skipping any still alive; so a stale handle, or one
// of another kind, finds nothing.
template <class T, HandleTag tag>
class HandleTable {
public:
    static constexpr int kTagShift = 28;
    static constexpr ULONG kSerialMask = (ULONG{1} << kTagShift) - 1;

    T* find(ULONG handle)
    {
        if ((handle >> kTagShift) != tag) return nullptr;
        auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : &it->second;
    }
    ULONG add(T object)
    {
        ULONG handle;
        do {
            serial_ = (serial_ % kSerialMask) + 1;
            handle = (ULONG{tag} << kTagShift) | serial_;
        } while (objects_.count(handle));
        objects_.emplace(handle, std::move(object));
        return handle;
    }
    void remove(ULONG handle) { objects_.erase(handle); }

private:
    std::unordered_map<ULONG, T> objects_;
    ULONG serial_ = 0;
};

struct GpiState {
    HandleTable<DeviceContext, kTagDc> dcs;
    HandleTable<PresentationSpace, kTagPs> spaces;
    HandleTable<DeviceBitmap, kTagBitmap> bitmaps;
};

GpiState& state();
// Every object released and every handle stale; for tests that start over.
void reset_state();

}  // namespace lx::gpi
