/*
 * Drives the push component against the local messaging backend with real files: a token file and
 * an inbox folder below the test's data folder. The fixture tests launch the services, add the
 * component, run some frames, then judge the outcome by the log, the files and the stored setting.
 * A message goes in as a file, is found by a scan and is delivered in a later frame. The last test
 * needs no engine and gives text straight to the parser.
 */
#include <sys/stat.h>

#include <fstream>

#include "backends/local/local_messaging.h"
#include "backends/local/push_message.h"
#include "services/push_notifications.h"
#include "services_fixture.h"

namespace farm::test {
namespace {

class PushNotificationsTest : public ServicesTest {
  protected:
    /// A start with the services and a push component; `frames` frames run.
    PushNotifications& LaunchPush(LocalServicesOptions options = {}, int frames = 6) {
        // No frames run here, so the push component is added while the start-up is still pending.
        // Launch restarts on the same data folder, so a second call in one test acts as a restart
        // of the game: the setting and the token file carry over, while log counts begin again.
        Launch(options, 0);
        PushNotifications& push =
            engine().CreateObject("Services").AddComponent<PushNotifications>();
        Frames(frames);
        return push;
    }
    std::filesystem::path TokenFile() const { return dir_.path() / "push" / "token"; }
    std::filesystem::path Inbox() const { return dir_.path() / "push" / "inbox"; }
    // Reads the first line only. A missing file gives an empty string, so a test's check for 64
    // characters fails instead of the read itself.
    std::string ReadToken() const {
        std::ifstream in(TokenFile());
        std::string token;
        std::getline(in, token);
        return token;
    }
    // Makes the inbox first, so a test need not rely on the backend having done so. The temporary
    // stream closes at the end of the statement, which means the file is complete before a scan is
    // asked for.
    void Drop(const std::string& name, const std::string& text) {
        std::filesystem::create_directories(Inbox());
        std::ofstream(Inbox() / name, std::ios::binary) << text;
    }
    /// The watcher reads the inbox, the next frame delivers what it found.
    void Deliver() {
        Frames(1);  // the frame tells the watcher the game listens
        // Asking for the scan directly keeps the test independent of the watcher's own timing.
        local_->messaging().ScanNow();
        Frames(1);
    }
    // Looks through lines of every level, unlike Count, so a token logged at whatever level is
    // found. An empty text matches any line, so a token that could not be read makes the "not
    // logged" checks fail rather than pass unnoticed.
    bool LogHolds(const std::string& text) const {
        for (const LogLine& line : engine_->log().Lines())
            if (line.text.find(text) != std::string::npos) return true;
        return false;
    }
};

// A host with its own messaging SDK turns the inbox off: until it installs one, push is not set
// up, and no token or inbox is made in the data folder.
TEST_F(PushNotificationsTest, WithoutTheInboxNoMessagingIsInstalledAndNothingIsMade) {
    LocalServicesOptions options;
    options.pushMessages = false;
    PushNotifications& push = LaunchPush(options);
    EXPECT_EQ(engine().Get<ServiceSdks>().messaging, nullptr);
    EXPECT_FALSE(push.inited());
    // Several frames have run by now, so a count of exactly 1 also shows that the error is not
    // repeated frame after frame.
    EXPECT_EQ(Count(LogLevel::Error, "[Push] Set-up stopped: no messaging SDK in this build."), 1);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() / "push"));
}

TEST_F(PushNotificationsTest, WithoutASettingPushIsOnAndTheTokenIsKeptOwnerOnlyAndNeverLogged) {
    PushNotifications& push = LaunchPush();
    EXPECT_TRUE(push.enabled());
    EXPECT_TRUE(push.inited());
    EXPECT_TRUE(local_->messaging().autoInit());
    const std::string token = ReadToken();
    // An assertion, because the log check below means little without a full token to search for.
    ASSERT_EQ(token.size(), 64u);
    struct stat s {};
    ASSERT_EQ(stat(TokenFile().c_str(), &s), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions; 0600 is read and
    // write for the owner alone.
    EXPECT_EQ(s.st_mode & 0777, 0600u);
    // The two lines tell the cases apart: "available" is logged on both starts, "new" only on the
    // first, when the token had to be made.
    EXPECT_EQ(Count(LogLevel::Info, "[Push] The token is available."), 1);
    EXPECT_EQ(Count(LogLevel::Info, "[Push] A new token arrived."), 1);
    EXPECT_FALSE(LogHolds(token));

    // The next start keeps the same token: nothing new arrives.
    LaunchPush();
    EXPECT_EQ(ReadToken(), token);
    EXPECT_EQ(Count(LogLevel::Info, "[Push] A new token arrived."), 0);
    EXPECT_EQ(Count(LogLevel::Info, "[Push] The token is available."), 1);
    EXPECT_FALSE(LogHolds(token));
}

TEST_F(PushNotificationsTest, ADamagedOrOpenTokenFileIsToldOnceAndMendedUnlogged) {
    std::filesystem::create_directories(TokenFile().parent_path());
    struct Case {
        const char* what;
        std::string content;
        mode_t mode;
        const char* warning;
        bool sameToken;
    };
    // Has the length of a real token and is accepted as one, so in the last case only the file's
    // mode is at fault.
    const std::string good(64, 'a');
    const Case cases[] = {
        {"not a token", "hello", 0600, "The kept push token is damaged; a new one is made.", false},
        {"empty", "", 0600, "The kept push token is damaged; a new one is made.", false},
        {"readable by others", good, 0644, "was readable by others; now owner-only.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one data folder, so this replaces the token that the case before left
        // behind.
        std::ofstream(TokenFile(), std::ios::trunc) << c.content;
        // Needed in each case: a newly created file gets its mode through the umask, and an
        // existing one keeps the 0600 from the case before, so the 0644 case would not arise by
        // itself.
        chmod(TokenFile().c_str(), c.mode);
        LaunchPush();
        EXPECT_EQ(Count(LogLevel::Warning, c.warning), 1);
        const std::string token = ReadToken();
        EXPECT_EQ(token.size(), 64u);
        // Damaged content must give way to a fresh token, while a file that was merely readable by
        // others keeps its token and has just its mode changed.
        EXPECT_EQ(token == good, c.sameToken);
        struct stat s {};
        ASSERT_EQ(stat(TokenFile().c_str(), &s), 0);
        EXPECT_EQ(s.st_mode & 0777, 0600u);
        EXPECT_FALSE(LogHolds(token));
    }
}

TEST_F(PushNotificationsTest, ATogglePersistsAndAppliesAfterTheStartUpWhenMadeBefore) {
    Launch({}, 0);
    PushNotifications& push = engine().CreateObject("Services").AddComponent<PushNotifications>();
    // One frame is too few for the start-up, which needs a second one to become ready, so the
    // toggle below falls before set-up.
    Frames(1);  // waiting for the services
    ASSERT_FALSE(push.inited());
    push.Toggle();
    // The default of -1 tells a stored 0 apart from a key that was never written.
    EXPECT_EQ(engine().prefs().GetInt(PushNotifications::PrefKey, -1), 0);
    EXPECT_EQ(Count(LogLevel::Info, "[Push] The setting applies once the services have started."),
              1);
    Frames(5);
    // Being off does not stop the set-up. It still completes, but ends with the token deleted
    // instead of fetched.
    EXPECT_TRUE(push.inited());
    EXPECT_FALSE(local_->messaging().autoInit());
    EXPECT_FALSE(std::filesystem::exists(TokenFile()));
    EXPECT_EQ(Count(LogLevel::Info, "[Push] The token was deleted."), 1);
    EXPECT_EQ(Count(LogLevel::Info, "[Push] The token is available."), 0);

    // Off survives a restart; on again after set-up fetches a token at once.
    PushNotifications& again = LaunchPush();
    EXPECT_FALSE(again.enabled());
    EXPECT_FALSE(std::filesystem::exists(TokenFile()));
    again.Toggle();
    Frames(2);
    EXPECT_EQ(engine().prefs().GetInt(PushNotifications::PrefKey, -1), 1);
    EXPECT_TRUE(local_->messaging().autoInit());
    EXPECT_EQ(ReadToken().size(), 64u);
    EXPECT_EQ(Count(LogLevel::Info, "[Push] Push messages enabled."), 1);
    again.Toggle();
    Frames(2);
    EXPECT_FALSE(std::filesystem::exists(TokenFile()));
    EXPECT_EQ(Count(LogLevel::Info, "[Push] Push messages disabled and the token deleted."), 1);
}

TEST_F(PushNotificationsTest, InboxMessagesAreLoggedOnceEachAndTheirFilesRemoved) {
    LaunchPush();
    Drop("1.json", R"({"notification": {"title": "Harvest", "body": "Your wheat is ripe"},
                       "data": {"plot": "3", "kind": "wheat"}})");
    // Without a notification the message line is still logged, with placeholders for title and
    // body, ahead of checking its data.
    Drop("2.json", R"({"data": {"k": "v"}})");
    Drop("3.json", R"({"notification": {"title": "Only a title"}})");
    // Not a raw string: the doubled backslash puts a JSON newline escape in the file, which parses
    // to a real line break and is logged as a space. The null body counts as absent.
    Drop("4.json", "{\"notification\": {\"title\": \"two\\nlines\", \"body\": null}}");
    Drop(".5.json", R"({"data": {}})");  // still being written
    Deliver();
    EXPECT_EQ(Count(LogLevel::Info, "[Push] Message: Harvest | Your wheat is ripe"), 1);
    EXPECT_EQ(Count(LogLevel::Info, "[Push] Data: plot = 3"), 1);
    EXPECT_EQ(Count(LogLevel::Info, "[Push] Data: kind = wheat"), 1);
    EXPECT_EQ(Count(LogLevel::Info, "[Push] Message: (no title) | (no body)"), 1);
    EXPECT_EQ(Count(LogLevel::Info, "[Push] Data: k = v"), 1);
    EXPECT_EQ(Count(LogLevel::Info, "[Push] Message: Only a title | (no body)"), 1);
    // Outside text never forges a second log line.
    EXPECT_EQ(Count(LogLevel::Info, "[Push] Message: two lines | (no body)"), 1);
    for (const char* name : {"1.json", "2.json", "3.json", "4.json"})
        EXPECT_FALSE(std::filesystem::exists(Inbox() / name)) << name;
    EXPECT_TRUE(std::filesystem::exists(Inbox() / ".5.json"));
    // A second round over the same inbox must find nothing to deliver again, so the count stays at
    // 1.
    Deliver();
    EXPECT_EQ(Count(LogLevel::Info, "[Push] Message: Harvest"), 1);
}

TEST_F(PushNotificationsTest, AFileThatIsNotAMessageIsSetAsideWithOneWarningAndTheRestArrive) {
    LaunchPush();
    // In name order the good file has a bad one on either side, so neither may keep it from
    // arriving.
    Drop("a_bad.json", "this is not json");
    Drop("b_good.json", R"({"notification": {"title": "Hi", "body": "there"}})");
    // Leading spaces are legal JSON, so this would parse as an empty object. At 12 bytes over the
    // limit, its size is the only ground for refusing it.
    Drop("c_big.json", std::string(kMaxPushMessageBytes + 10, ' ') + "{}");
    Deliver();
    EXPECT_EQ(Count(LogLevel::Warning,
                    "\"a_bad.json\" is not a message (not a JSON object); "
                    "moved to push/rejected."),
              1);
    EXPECT_EQ(Count(LogLevel::Warning, "\"c_big.json\" is not a message (larger than"), 1);
    EXPECT_EQ(Count(LogLevel::Info, "[Push] Message: Hi | there"), 1);
    EXPECT_TRUE(std::filesystem::exists(dir_.path() / "push" / "rejected" / "a_bad.json"));
    EXPECT_FALSE(std::filesystem::exists(Inbox() / "a_bad.json"));
    Deliver();
    // The file has left the inbox, so the second scan does not warn about it again.
    EXPECT_EQ(Count(LogLevel::Warning, "a_bad.json"), 1);
}

TEST_F(PushNotificationsTest, WithPushOffOrAFailedStartUpMessagesWaitInTheInbox) {
    for (bool failStartUp : {false, true}) {
        SCOPED_TRACE(failStartUp ? "failed start-up" : "push off");
        // The first pass leaves its undelivered message behind on purpose, so the inbox is emptied
        // before the second.
        std::filesystem::remove_all(Inbox());
        // Stored before the relaunch, which reads the same data folder. In the failing case push
        // is on, so only the failed start-up can hold the message back.
        engine().prefs().SetInt(PushNotifications::PrefKey, failStartUp ? 1 : 0);
        engine().prefs().Flush();
        LocalServicesOptions options;
        options.failStartUp = failStartUp;
        PushNotifications& push = LaunchPush(options);
        // Switched off, the component still counts as set up; only the failed start-up leaves it
        // uninitialised.
        EXPECT_EQ(push.inited(), !failStartUp);
        Drop("1.json", R"({"data": {"k": "v"}})");
        Deliver();
        EXPECT_EQ(Count(LogLevel::Info, "[Push] Data: k = v"), 0);
        EXPECT_TRUE(std::filesystem::exists(Inbox() / "1.json"));
        EXPECT_EQ(Count(LogLevel::Error, "[Push] Set-up stopped:"), failStartUp ? 1 : 0);
    }
}

// A refused text gives no value and a reason in `why`; an accepted one gives a message and leaves
// `why` empty. A null notification is accepted like a missing one, but a field of an unknown name
// is refused.
TEST(PushMessageFormat, ParsesTheMessageOrTellsWhyNot) {
    struct Case {
        const char* text;
        bool ok;
        const char* why;
    };
    const Case cases[] = {
        {R"({})", true, ""},
        {R"({"notification": null, "data": {}})", true, ""},
        {R"({"notification": {"title": "t", "body": "b"}, "data": {"a": "1"}})", true, ""},
        {R"([])", false, "not a JSON object"},
        {R"({"notification": )", false, "not a JSON object"},
        {R"({"notification": "hi"})", false, "\"notification\" is not an object"},
        {R"({"notification": {"title": 3}})", false, "\"notification.title\" is not a string"},
        {R"({"notification": {"body": []}})", false, "\"notification.body\" is not a string"},
        {R"({"data": [1]})", false, "\"data\" is not an object"},
        {R"({"data": {"n": 1}})", false, "the \"data\" value of \"n\" is not a string"},
        {R"({"dat": {}})", false, "unknown field \"dat\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Declared inside the loop so that no reason carries over from the case before.
        std::string why;
        std::optional<PushMessage> m = ParsePushMessage(c.text, why);
        EXPECT_EQ(m.has_value(), c.ok);
        EXPECT_EQ(why, c.why);
    }
    std::string why;
    std::optional<PushMessage> m =
        ParsePushMessage(R"({"notification": {"title": "t"}, "data": {"b": "2", "a": "1"}})", why);
    ASSERT_TRUE(m);
    ASSERT_TRUE(m->notification);
    EXPECT_EQ(m->notification->title, "t");
    EXPECT_FALSE(m->notification->body);
    ASSERT_EQ(m->data.size(), 2u);
    // "b" stands first in the text, so a container sorted by key would put "a" here and fail.
    EXPECT_EQ(m->data[0].first, "b");  // in the file's order
}

}  // namespace
}  // namespace farm::test
