#pragma once
// The push messaging SDK of the desktop build. The token is made once and kept in "push/token"
// (owner-only, never written anywhere else); messages come from JSON files dropped into
// "push/inbox/" (see push_message.h). A job of the host's workers reads the inbox every
// kPollMilliseconds while the game listens, so the frame never touches the disk: a delivered file
// is removed, one that is not a message goes to "push/rejected/" with one warning. Messages reach
// the game only while it listens and holds a token, as on a phone; until then the files wait in the
// inbox.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/event.h"
#include "platform/services.h"
#include "platform/workers.h"

namespace farm {

class Log;
class LocalServices;

class LocalMessaging final : public MessagingSdk {
  public:
    /// How often the inbox is looked at.
    static constexpr int kPollMilliseconds = 200;

    LocalMessaging(LocalServices& host, std::filesystem::path dataDir);
    ~LocalMessaging() override;
    LocalMessaging(const LocalMessaging&) = delete;
    LocalMessaging& operator=(const LocalMessaging&) = delete;

    void SetTokenRegistrationOnInitEnabled(bool enabled) override { autoInit_ = enabled; }
    void GetToken(
        std::function<void(std::optional<std::string>, std::optional<std::string>)> done) override;
    void DeleteToken(std::function<void(std::optional<std::string>)> done) override;
    Event<const PushMessage&>& MessageReceived() override { return messageReceived_; }
    Event<const std::string&>& TokenReceived() override { return tokenReceived_; }

    /// From the frame loop: hands what the last look found to the game and, when it is time,
    /// has the inbox looked at again. Allocation-free when there is nothing.
    void Deliver(Log& log);
    /// Waits until the inbox has been looked at once more (tests and scenarios).
    void ScanNow();

    bool autoInit() const { return autoInit_; }
    const std::filesystem::path& tokenFile() const { return tokenFile_; }
    const std::filesystem::path& inbox() const { return inbox_; }

  private:
    /// The kept token, made (and announced) when there is none or it is damaged.
    std::optional<std::string> EnsureToken(Log& log, std::string& error);
    struct ScanJob final : Job {
        explicit ScanJob(LocalMessaging& m) : messaging(m) {}
        void Run() override { messaging.Scan(); }
        LocalMessaging& messaging;
    };
    void Scan();

    LocalServices& host_;
    const std::filesystem::path tokenFile_, inbox_, rejected_;
    Event<const PushMessage&> messageReceived_;
    Event<const std::string&> tokenReceived_;
    bool autoInit_ = true;
    bool hasToken_ = false;
    bool damagedTokenTold_ = false;

    std::chrono::steady_clock::time_point nextScan_{};  // the frame thread's

    // Shared with the scan.
    std::mutex mutex_;
    std::atomic<bool> listening_{false};
    std::atomic<bool> found_{false};
    std::vector<PushMessage> arrived_;
    std::vector<std::string> warnings_;
    // The scan's only: files it could neither deliver nor set aside, not tried again.
    std::set<std::string> stuck_;
    std::shared_ptr<Workers> workers_;
    ScanJob scan_{*this};  // last: waited for before anything above goes
};

/// The desktop answers every runtime permission as granted.
class LocalPermissions final : public PermissionsSdk {
  public:
    bool HasUserAuthorizedPermission(std::string_view) override { return true; }
    void RequestUserPermission(std::string_view) override {}
};

}  // namespace farm
