// LogText: a message made fit for a log line. Files and replies reach the log through messages,
// and a raw byte of theirs would make the log invalid UTF-8 or fake a line of its own: valid
// UTF-8 passes unchanged; every byte of an invalid sequence becomes "\xHH", and control
// characters (C0, DEL, C1) become "\n", "\r", "\t" or "\xHH" / "\u0085". Backslashes stay as
// they are.
#pragma once

#include <string>
#include <string_view>

namespace engine {

std::string LogText(std::string_view message);

}  // namespace engine
