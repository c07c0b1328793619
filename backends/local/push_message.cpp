/*
 * Turns the text of one inbox file into a PushMessage, refusing the whole file at the first thing
 * it does not accept. Each top-level key is matched by name, then its value by type. The message
 * grows in a local and is returned only after the last key, so a refusal never hands out a
 * half-filled one. On success `why` keeps whatever the caller had in it.
 */
#include "backends/local/push_message.h"

#include "platform/json.h"

namespace farm {

namespace {

/// A string field of the notification; false with `why` for anything but a string or null.
bool ReadText(const Json& notification, const char* field, std::optional<std::string>& out,
              std::string& why) {
    auto it = notification.find(field);
    // Returning true here leaves `out` untouched, so {"title": null} reads like {}.
    if (it == notification.end() || it->is_null()) return true;
    if (!it->is_string()) {
        why = std::string("\"notification.") + field + "\" is not a string";
        return false;
    }
    out = it->get<std::string>();
    return true;
}

}  // namespace

std::optional<PushMessage> ParsePushMessage(std::string_view text, std::string& why) {
    // Checked before parsing, so an oversized text costs no parse; exactly 65536 bytes still pass.
    if (text.size() > kMaxPushMessageBytes) {
        why = "larger than " + std::to_string(kMaxPushMessageBytes) + " bytes";
        return std::nullopt;
    }
    Json j;
    if (!TryParseJson(text, j) || !j.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    PushMessage message;
    for (const auto& [key, value] : j.items()) {
        if (key == "notification") {
            // Null is accepted for "notification" only: a null "data" fails its object check
            // below.
            if (value.is_null()) continue;
            if (!value.is_object()) {
                why = "\"notification\" is not an object";
                return std::nullopt;
            }
            PushNotification n;
            if (!ReadText(value, "title", n.title, why) || !ReadText(value, "body", n.body, why))
                return std::nullopt;
            message.notification = std::move(n);
        } else if (key == "data") {
            if (!value.is_object()) {
                why = "\"data\" is not an object";
                return std::nullopt;
            }
            for (const auto& [k, v] : value.items()) {
                if (!v.is_string()) {
                    why = "the \"data\" value of \"" + k + "\" is not a string";
                    return std::nullopt;
                }
                message.data.emplace_back(k, v.get<std::string>());
            }
        } else {
            why = "unknown field \"" + key + "\"";
            return std::nullopt;
        }
    }
    return message;
}

}  // namespace farm
