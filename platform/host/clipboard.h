// The host clipboard as UTF-8 text.
#pragma once

#include <string>
#include <string_view>

namespace lx::host {

std::string clipboard_utf8();
void set_clipboard_utf8(std::string_view utf8);

}  // namespace lx::host
