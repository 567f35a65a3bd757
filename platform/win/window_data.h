// The state a system class keeps per window (a control's fields): owned by the window and released
// after its WM_DESTROY.
#pragma once

#include <memory>

#include "platform/os2.h"

namespace lx::win {

struct WindowData {
    virtual ~WindowData() = default;
};

void set_window_data(HWND hwnd, std::unique_ptr<WindowData> data);
WindowData* window_data(HWND hwnd);
template <class T>
T* data_of(HWND hwnd)
{
    return dynamic_cast<T*>(window_data(hwnd));
}

}  // namespace lx::win
