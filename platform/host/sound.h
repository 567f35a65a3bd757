// The error alarm as a short tone on the host's audio device.
#pragma once

namespace lx::host {

// Queues about 100 ms of a tone and returns at once; false when no audio device opens.
bool play_alarm_tone();

}  // namespace lx::host
