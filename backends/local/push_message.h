#pragma once
// The file format of a push message dropped into the desktop inbox:
//   {"notification": {"title": "...", "body": "..."}, "data": {"key": "value", ...}}
// Every field is optional; a null title or body counts as absent. Anything else is refused with
// the reason, so a typo is told rather than half delivered.
#include <optional>
#include <string>
#include <string_view>

#include "platform/services.h"

namespace farm {

/// Largest message file read; a bigger one is refused unread.
inline constexpr size_t kMaxPushMessageBytes = 64 * 1024;

/// The message in `text`, or nullopt with `why` set.
std::optional<PushMessage> ParsePushMessage(std::string_view text, std::string& why);

}  // namespace farm
