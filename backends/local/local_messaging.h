#pragma once
// The push messaging SDK of the desktop build. The token is made once and kept in "push/token"
// (owner-only, never written anywhere else); messages come from JSON files dropped into
// "push/inbox/" (see push_message.h). A watcher thread reads the inbox, so the frame never
// touches the disk: a delivered file is removed, one that is not a message goes to
// "push/rejected/" with one warning. Messages reach the game only while it listens and holds a
// token, as on a phone; until then the files wait in the inbox.
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/services.h"

namespace farm {

class Log;
class LocalServices;

class LocalMessaging final : public MessagingSdk {
  public:
    /// How often the watcher looks at the inbox.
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

    /// From the frame loop: hands what the watcher found to the game. Allocation-free when there
    /// is nothing.
    void Deliver(Log& log);
    /// Waits until the watcher has looked at the inbox once more (tests and scenarios).
    void ScanNow();

    bool autoInit() const { return autoInit_; }
    const std::filesystem::path& tokenFile() const { return tokenFile_; }
    const std::filesystem::path& inbox() const { return inbox_; }

  private:
    /// The kept token, made (and announced) when there is none or it is damaged.
    std::optional<std::string> EnsureToken(Log& log, std::string& error);
    void Watch();
    void Scan();

    LocalServices& host_;
    const std::filesystem::path tokenFile_, inbox_, rejected_;
    Event<const PushMessage&> messageReceived_;
    Event<const std::string&> tokenReceived_;
    bool autoInit_ = true;
    bool hasToken_ = false;
    bool damagedTokenTold_ = false;

    // Shared with the watcher.
    std::mutex mutex_;
    std::condition_variable wake_, scanned_;
    std::atomic<bool> listening_{false};
    std::atomic<bool> found_{false};
    std::vector<PushMessage> arrived_;
    std::vector<std::string> warnings_;
    uint64_t scanRequests_ = 0, scansDone_ = 0;
    bool stop_ = false;
    // Watcher only: files it could neither deliver nor set aside, not tried again.
    std::set<std::string> stuck_;
    std::thread watcher_;  // last: starts after every member above exists
};

/// The desktop answers every runtime permission as granted.
class LocalPermissions final : public PermissionsSdk {
  public:
    bool HasUserAuthorizedPermission(std::string_view) override { return true; }
    void RequestUserPermission(std::string_view) override {}
};

}  // namespace farm
