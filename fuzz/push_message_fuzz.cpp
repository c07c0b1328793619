// Raw bytes as a file dropped into the push inbox: the parser accepts a message or refuses it with
// a reason, never crashes, and an accepted message written back as JSON reads as the same message.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "backends/local/push_message.h"
#include "platform/json.h"

namespace {

farm::Json Write(const farm::PushMessage& m) {
    farm::Json j = farm::Json::object();
    if (m.notification) {
        farm::Json n = farm::Json::object();
        if (m.notification->title) n["title"] = *m.notification->title;
        if (m.notification->body) n["body"] = *m.notification->body;
        j["notification"] = n;
    }
    farm::Json data = farm::Json::object();
    for (const auto& [k, v] : m.data) data[k] = v;
    j["data"] = data;
    return j;
}

bool Same(const farm::PushMessage& a, const farm::PushMessage& b) {
    if (a.notification.has_value() != b.notification.has_value()) return false;
    if (a.notification && (a.notification->title != b.notification->title ||
                           a.notification->body != b.notification->body))
        return false;
    return a.data == b.data;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string why;
    std::optional<farm::PushMessage> message = farm::ParsePushMessage(text, why);
    if (message.has_value() != why.empty()) std::abort();
    if (!message) return 0;
    // Keys repeated in the input keep their last value in a JSON object: compare after one pass.
    std::string again;
    std::optional<farm::PushMessage> first = farm::ParsePushMessage(Write(*message).dump(), again);
    if (!first) std::abort();
    std::optional<farm::PushMessage> second = farm::ParsePushMessage(Write(*first).dump(), again);
    if (!second || !Same(*first, *second)) std::abort();
    return 0;
}
