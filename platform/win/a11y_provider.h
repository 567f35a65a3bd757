// What each window class tells assistive technology about its windows. A system class has an
// Accessible, written in the class's own file; the window core (a11y_provider.cpp) answers the
// host's questions through it, after filling in what it knows of every window: the window text
// as name, the states that style, focus and activation give, where it lies on the screen.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/accessibility/contract.h"
#include "platform/os2.h"

namespace lx::win {

namespace a11y = host::a11y;

class Accessible {
public:
    virtual ~Accessible() = default;

    // The window itself: `d` comes with the core's part.
    virtual void describe(HWND hwnd, a11y::Description& d) const = 0;

    // Items: of the window (item -1) or the rows of an item. A class with items has them, not its
    // child windows, as its children.
    virtual bool has_items() const { return false; }
    virtual size_t item_count(HWND, int /*item*/) const { return 0; }
    virtual bool describe_item(HWND, const a11y::Node&, a11y::Description&) const { return false; }
    virtual std::optional<a11y::Node> item_at_point(HWND, const a11y::Node&, int /*x*/, int /*y*/) const
    {
        return std::nullopt;
    }

    // The action numbered `action` of the window or an item; the work is posted, not done here.
    virtual bool act(HWND, const a11y::Node&, int /*action*/) const { return false; }
    // What has the keyboard while the window has the focus: itself or one of its items.
    virtual a11y::Node focus_node(HWND hwnd) const { return a11y::Node{hwnd}; }
    // The item that has the keyboard within a window that manages its items (a list's current item).
    virtual std::optional<a11y::Node> active_item(HWND) const { return std::nullopt; }

    // Text, in characters of code page 850 (one byte each).
    virtual bool text(HWND, a11y::TextState*) const { return false; }
    virtual std::optional<a11y::Rect> character_extents(HWND, int /*offset*/) const { return std::nullopt; }
    virtual int offset_at_point(HWND, int /*x*/, int /*y*/) const { return -1; }
    virtual bool set_text_selection(HWND, int /*start*/, int /*end*/) const { return false; }
    virtual bool replace_text(HWND, int /*start*/, int /*end*/, std::string_view /*cp850*/) const
    {
        return false;
    }

    // Selection among the items.
    virtual std::vector<int> selected_items(HWND) const { return {}; }
    virtual bool select_item(HWND, int /*item*/, bool /*select*/) const { return false; }
};

// The classes' descriptions, each in its class's file.
const Accessible& frame_accessible();
const Accessible& menu_accessible();
const Accessible& static_accessible();
const Accessible& button_accessible();
const Accessible& entryfield_accessible();
const Accessible& listbox_accessible();

// The window services' provider, handed to the host at WinInitialize.
a11y::Provider& accessibility_provider();

// Helpers for the classes and the core.
a11y::Rect screen_rect(HWND hwnd, const RECTL& in_window);  // PM window coordinates to the screen's
a11y::Rect screen_rect(HWND hwnd);                          // the whole window
std::string utf8(std::string_view cp850);
// A name from a text of the program: UTF-8, without the blanks that lay the text out (a drive
// entry " C:" is named "C:"). The text itself stays as the program set it.
std::string name_of(std::string_view cp850);
// The static text that labels a control of a dialog: the nearest one on its left in the same row,
// else the nearest one just above it ("Filename:" before the entry field, "Files" over a list).
std::optional<HWND> label_of(HWND control);
// Whether a control takes its name from a label (entry fields and lists) rather than its text.
bool takes_label(HWND hwnd);
// A line of text that gives a value after its caption on the same row ("C:\\PICS" after
// "Current Directory:"): the caption, a line ending in a colon, labels it.
std::optional<HWND> caption_of(HWND text);
// The value lines of a window's children, each read with its caption ("Current Directory:
// C:\\PICS"): they describe the controls beside them that take a label (the entry field and the
// lists), so that a screen reader, which reads no labelled text among a dialog's lines, tells the
// value with the control that has the focus, and again when it changes there.
void describe_by_values(HWND parent, a11y::Description& d);
// Such a control's name and its labelled-by relation, from its label.
void name_from_label(HWND control, a11y::Description& d);
// The keyboard moved: to another window, or within one (a menu's highlight).
void report_focus();
// The window's text changed: its name, and what is named or described after it.
void report_text_changed(HWND hwnd);
// What the window's last paint left on it changed kind, a bitmap or drawing alone
// (Window::shows_bitmap): its role and name.
void report_content_changed(HWND hwnd);

// A text's changes, reported as insertions, removals, caret and selection moves against the
// state last reported; an entry field keeps one.
class TextReporter {
public:
    void report(HWND hwnd, std::string_view cp850, size_t caret, size_t selection_start,
                size_t selection_end);

private:
    std::string text_;
    size_t caret_ = 0, start_ = 0, end_ = 0;
};

}  // namespace lx::win
