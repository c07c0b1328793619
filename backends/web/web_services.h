#pragma once
// The service SDKs of the page: the desktop's local ones (analytics and crash files in the saved
// data folder), their lines echoed to the browser's console, and no push messages: a browser
// gives a page no push token, so the messaging SDK fails every token request.
#include <string_view>

namespace farm {

class Engine;
class LocalServices;

/// What the messaging SDK answers every token request with.
inline constexpr std::string_view kNoPushInBrowser = "push messages are not available in a browser";

/// Installed over the local SDKs (LocalServicesOptions::pushMessages off).
void AdaptServicesToPage(Engine& engine, LocalServices& local);

}  // namespace farm
