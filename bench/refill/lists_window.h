// The controls that the lists fill, in a hidden window, over the file-system services started on
// a given drive C and working directory.
#pragma once

#include <string>

#include "platform/os2.h"

namespace lx::bench {

class ListsWindow {
public:
    ListsWindow(const std::string& drive_root, const std::string& cwd);
    ~ListsWindow();
    ListsWindow(const ListsWindow&) = delete;
    ListsWindow& operator=(const ListsWindow&) = delete;

    HWND hwnd() const { return client_; }
    long item_count(USHORT id) const;
    std::string item_text(USHORT id, SHORT index) const;

private:
    HWND frame_ = 0;
    HWND client_ = 0;
};

}  // namespace lx::bench
