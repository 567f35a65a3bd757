#include "platform/gpi/objects.h"

#include <unordered_map>

namespace lx::gpi {
namespace {

enum Tag : ULONG { kTagDc = 1, kTagPs = 2, kTagBitmap = 3 };
constexpr int kTagShift = 28;
constexpr ULONG kSerialMask = (ULONG{1} << kTagShift) - 1;

template <class T, Tag tag>
class Table {
public:
    T* find(ULONG handle)
    {
        if ((handle >> kTagShift) != tag) return nullptr;
        auto it = objects_.find(handle);
        return it == objects_.end() ? nullptr : &it->second;
    }
    ULONG add(T object)
    {
        // Serials run to 2^28 - 1 and then start again at 1, skipping any still alive.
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

Table<DeviceContext, kTagDc>& dcs()
{
    static Table<DeviceContext, kTagDc> table;
    return table;
}
Table<PresentationSpace, kTagPs>& spaces()
{
    static Table<PresentationSpace, kTagPs> table;
    return table;
}
Table<DeviceBitmap, kTagBitmap>& bitmaps()
{
    static Table<DeviceBitmap, kTagBitmap> table;
    return table;
}

}  // namespace

DeviceContext* find_dc(HDC hdc)
{
    return dcs().find(hdc);
}
PresentationSpace* find_ps(HPS hps)
{
    return spaces().find(hps);
}
DeviceBitmap* find_bitmap(HBITMAP hbm)
{
    return bitmaps().find(hbm);
}

HDC add_dc(DeviceContext dc)
{
    return dcs().add(std::move(dc));
}
HPS add_ps(PresentationSpace ps)
{
    return spaces().add(std::move(ps));
}
HBITMAP add_bitmap(DeviceBitmap bitmap)
{
    return bitmaps().add(std::move(bitmap));
}
void remove_dc(HDC hdc)
{
    dcs().remove(hdc);
}
void remove_ps(HPS hps)
{
    spaces().remove(hps);
}
void remove_bitmap(HBITMAP hbm)
{
    bitmaps().remove(hbm);
}

void deselect_bitmap(PresentationSpace& ps)
{
    if (DeviceBitmap* bitmap = find_bitmap(ps.hbmSelected)) bitmap->hpsSelectedIn = 0;
    ps.hbmSelected = 0;
}

}  // namespace lx::gpi
