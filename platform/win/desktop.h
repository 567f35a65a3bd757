// What belongs to the desktop as a whole rather than to one window: its size, the clipboard and
// the alarm.
#pragma once

#include <string>
#include <string_view>

#include "platform/os2.h"

namespace lx::win {

// The work area of the desktop in pels.
SIZEL desktop_size();

// The title under which the desktop's task list shows the program, and which its windows without
// text of their own show in their title bars: the host's name of the program.
std::string task_list_title();

// The host clipboard as code page 850 text; characters it cannot hold are dropped.
std::string clipboard_text();
void set_clipboard_text(std::string_view cp850);

// The alarms sounded so far in this session, for tests.
unsigned alarm_count();

}  // namespace lx::win
