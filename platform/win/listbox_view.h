// What a list box shows, for the description that assistive technology gets of it
// (listbox_a11y.cpp), and the reports of its changes.
#pragma once

#include <optional>
#include <string>

#include "platform/os2.h"

namespace lx::win {

struct ListView {
    LONG count = 0;
    LONG selection = -1;  // -1: none
    LONG cursor = 0;      // the item with the focus mark
    LONG top = 0;         // the first visible item
    LONG full_rows = 0;   // rows that fit whole
    LONG row_height = 0;
    RECTL rows{};  // window coordinates of the rows, the first at the top
    bool focused = false;
};

std::optional<ListView> list_view(HWND hwnd);
std::string list_item_text(HWND hwnd, LONG item);  // code page 850

// The selection moved from `old` to `now`; the items were changed. (A screen reader reads the
// item with the focus mark when the list gains the focus: it asks the list's focused item.)
void report_list_selection(HWND hwnd, LONG old, LONG now);
void report_list_items(HWND hwnd);

}  // namespace lx::win
