// How the trace's lines on standard error read: each value shown as its name says (trace.h),
// messages and constants by their names, strings quoted.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/trace.h"

namespace lx {

// The names of a traced place's values, from their expressions: the last identifier of each, so
// that a cast in front is passed over; "" for a literal number.
std::vector<std::string_view> trace_names(std::string_view expressions);

// A value as a line shows it, by its name: "hwnd" 0x10011 or HWND_DESKTOP, "pszName" "CAT.BMP"
// quoted, "msg" LM_INSERTITEM, "rc" 2 (ERROR_FILE_NOT_FOUND), "fShow" TRUE, "cb" 512.
std::string trace_value_text(std::string_view name, uintptr_t value);
std::string message_name(unsigned msg);  // "WM_CHAR"; 0x1000 for one the services do not name

// The lines, without their channel and newline: DosRead(hf=0x3, pBuffer=0x..., cbRead=512,
// cbBytesRead=512) = 0; a report (no result) without " = ..."; sent LM_INSERTITEM(hwnd=0x10011,
// mp1=0xfffe, mp2="CAT.BMP") = 0x2.
std::string trace_call_line(const TraceSite& site, std::span<const uintptr_t> args, const uintptr_t* result);
std::string trace_message_line(TraceDelivery how, uint32_t hwnd, unsigned msg, uintptr_t mp1, uintptr_t mp2,
                               const uintptr_t* result);

}  // namespace lx
