/*
 * Fits the local services to a browser: messaging is replaced by an SDK that answers each token
 * request with a failure, and the analytics and crash files also print their lines to the console.
 * AdaptServicesToPage installs all three on services that already exist.
 */
#include "backends/web/web_services.h"

#include <emscripten.h>

#include <memory>
#include <string>

#include "backends/local/json_lines_file.h"
#include "backends/local/local_services.h"
#include "platform/services.h"

namespace farm {

namespace {

/// No token ever: the game's push component logs the failure and the game plays on.
class PageMessaging final : public MessagingSdk {
  public:
    explicit PageMessaging(LocalServices& host) : host_(host) {}
    void SetTokenRegistrationOnInitEnabled(bool) override {}
    void GetToken(
        std::function<void(std::optional<std::string>, std::optional<std::string>)> done) override {
        // The answer goes through the host's Post instead of a direct call. The callback is moved
        // into the task because the parameter ends with this function.
        host_.Post([done = std::move(done)] { done(std::nullopt, std::string(kNoPushInBrowser)); });
    }
    void DeleteToken(std::function<void(std::optional<std::string>)> done) override {
        // The one optional here is the error, so a deletion is reported as failed too.
        host_.Post([done = std::move(done)] { done(std::string(kNoPushInBrowser)); });
    }
    // Nothing in this class raises either event; they give subscribers something to attach to.
    Event<const PushMessage&>& MessageReceived() override { return messageReceived_; }
    Event<const std::string&>& TokenReceived() override { return tokenReceived_; }

  private:
    LocalServices& host_;
    Event<const PushMessage&> messageReceived_;
    Event<const std::string&> tokenReceived_;
};

/// One console line per file line, tagged with the file it goes to.
std::function<void(std::string_view)> ConsoleEcho(const char* tag) {
    // Only the pointer is captured, so the tag must outlive the echo, as a string literal does.
    return [tag](std::string_view line) {
        // A string_view need not end in a zero, which UTF8ToString looks for, hence the copy.
        std::string text = std::string(tag) + " ";
        text.append(line);
        EM_ASM({ console.log(UTF8ToString($0)); }, text.c_str());
    };
}

}  // namespace

void AdaptServicesToPage(Engine& engine, LocalServices& local) {
    engine.Get<ServiceSdks>().messaging = std::make_shared<PageMessaging>(local);
    local.analyticsFile().SetEcho(ConsoleEcho("[Analytics]"));
    local.crashFile().SetEcho(ConsoleEcho("[CrashReports]"));
}

}  // namespace farm
