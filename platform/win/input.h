// Host events into messages, and the state of the input devices that controls read while they
// handle a message.
#pragma once

#include "platform/os2.h"

namespace lx::win {

// Takes what the host delivered; false when nothing came within the timeout.
bool pump_host_events(int timeout_ms);
// Input messages whose target can no longer take input are dropped at dispatch.
bool is_input_message(USHORT msg);

bool key_is_down(USHORT vk);  // VK_SHIFT, VK_CTRL, VK_ALT
bool button1_is_down();

}  // namespace lx::win
