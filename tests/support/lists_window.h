// A hidden window holding the three controls that the lists fill, placed as the Open-file dialog
// has them: IDC_CURDIR, IDC_DIRLIST and IDC_FILELIST. For the lists' tests and benchmarks, on the
// file-system services as the caller has started them.
#pragma once

#include <string>

#include "platform/os2.h"

namespace lx::test {

class ListsWindow {
public:
    ListsWindow();
    ~ListsWindow();
    ListsWindow(const ListsWindow&) = delete;
    ListsWindow& operator=(const ListsWindow&) = delete;

    // Whether the window and its three controls were made.
    bool made() const { return made_; }
    // The parent of the three controls.
    HWND hwnd() const { return client_; }
    // What a list holds: its count, the text of one item.
    long item_count(USHORT id) const;
    std::string item_text(USHORT id, SHORT index) const;

private:
    HWND frame_ = 0;
    HWND client_ = 0;
    bool made_ = false;
};

}  // namespace lx::test
