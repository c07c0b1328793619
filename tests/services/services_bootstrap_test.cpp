/*
 * Follows the services start-up from its shared task, begun by a bootstrap component or by
 * EnsureReady, through the frames that complete it to the ready event that releases WhenReady
 * callbacks. It also covers a failing start-up, a missing SDK and the crash reporter's dependence
 * on readiness. Most tests begin with Restart, which installs the local SDKs but adds no
 * component, so that each can choose the order of bootstrap, waiters and frames.
 */
#include "services_fixture.h"

namespace farm::test {
namespace {

class ServicesBootstrapTest : public ServicesTest {};

TEST_F(ServicesBootstrapTest, TheStartUpCompletesAFrameOrMoreLaterAndOnlyOnce) {
    Restart();
    engine().CreateObject("ServicesBootstrap").AddComponent<ServicesBootstrap>();
    // The task exists as soon as the component is added, before any frame has run.
    std::shared_ptr<ServiceTask> task = ServicesBootstrap::InitTask(engine());
    ASSERT_TRUE(task);
    EXPECT_FALSE(task->IsCompleted());
    Frames(1);
    EXPECT_FALSE(ServicesBootstrap::IsReady(engine()));
    Frames(1);
    EXPECT_TRUE(ServicesBootstrap::IsReady(engine()));
    EXPECT_EQ(task->state(), ServiceTask::State::Succeeded);
    EXPECT_EQ(Count(LogLevel::Info, "[ServicesBootstrap] App: project_id=farm-desktop"), 1);
    // A second bootstrap destroys itself and starts nothing new.
    engine().CreateObject("Again").AddComponent<ServicesBootstrap>();
    Frames(1);
    EXPECT_EQ(engine().Find("Again"), nullptr);
    // Compares the pointers, so a second start-up that had also succeeded would still fail here.
    EXPECT_EQ(ServicesBootstrap::InitTask(engine()), task);
}

TEST_F(ServicesBootstrapTest, EnsureReadyBeforeAnyBootstrapStartsTheStartUpWhichALaterOneReuses) {
    Restart();
    // No component exists yet: the call itself begins the start-up, and the bootstrap added below
    // must adopt that task.
    std::shared_ptr<ServiceTask> early = ServicesBootstrap::EnsureReady(engine());
    EXPECT_EQ(ServicesBootstrap::InitTask(engine()), early);
    engine().CreateObject("ServicesBootstrap").AddComponent<ServicesBootstrap>();
    EXPECT_EQ(ServicesBootstrap::InitTask(engine()), early);
    int completions = 0;
    // Adds 1 only for a successful end, so the final count of 1 proves both success and a single
    // call.
    early->Then(
        [&](const ServiceTask& t) { completions += t.state() == ServiceTask::State::Succeeded; });
    Frames(3);
    EXPECT_EQ(completions, 1);
    std::shared_ptr<ServiceTask> now = ServicesBootstrap::EnsureReady(engine());
    EXPECT_TRUE(now->IsCompleted());
    EXPECT_FALSE(now->IsFaulted());
}

TEST_F(ServicesBootstrapTest, WhenReadyRunsOnceLaterOrAtOnce) {
    Restart();
    engine().CreateObject("ServicesBootstrap").AddComponent<ServicesBootstrap>();
    int early = 0, late = 0;
    ServicesBootstrap::WhenReady(engine(), [&] { ++early; });
    // An empty callback is accepted and must not disturb the raise that follows.
    ServicesBootstrap::WhenReady(engine(), nullptr);
    EXPECT_EQ(early, 0);
    Frames(3);
    EXPECT_EQ(early, 1);
    EXPECT_EQ(ServicesBootstrap::OnReady(engine()).SubscriberCount(), 0u);  // detached itself
    ServicesBootstrap::WhenReady(engine(), [&] { ++late; });
    EXPECT_EQ(late, 1);  // synchronously
    // Raised by hand a second time: the early callback has unsubscribed, so its count stays at 1.
    ServicesBootstrap::OnReady(engine()).Raise();
    EXPECT_EQ(early, 1);
}

TEST_F(ServicesBootstrapTest, AThrowingReadyHandlerIsAWarningAndSkipsTheRestOfThatRaise) {
    Restart();
    engine().CreateObject("ServicesBootstrap").AddComponent<ServicesBootstrap>();
    int before = 0, after = 0;
    ServicesBootstrap::WhenReady(engine(), [&] { ++before; });
    // Handlers run in the order they subscribed, so this one sits between a callback that must run
    // and one that is skipped. The returned handle keeps it subscribed until reset.
    Subscription thrower = ServicesBootstrap::OnReady(engine()).Subscribe(
        [] { throw std::runtime_error("handler broke"); });
    ServicesBootstrap::WhenReady(engine(), [&] { ++after; });
    Frames(3);
    EXPECT_TRUE(ServicesBootstrap::IsReady(engine()));
    EXPECT_EQ(before, 1);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(Count(LogLevel::Warning, "handler broke"), 1);
    // The exception stays within the raise and does not turn the finished start-up into a failed
    // one.
    EXPECT_EQ(ServicesBootstrap::InitTask(engine())->state(), ServiceTask::State::Succeeded);
    // The event left its raise: removing a handler now really removes it.
    thrower.reset();
    // Of the three handlers, the first detached itself after running and the thrower was just
    // removed, which leaves one.
    EXPECT_EQ(ServicesBootstrap::OnReady(engine()).SubscriberCount(), 1u);  // the skipped one
}

TEST_F(ServicesBootstrapTest, AFailedStartUpFailsEveryWaiterAndKeepsTheReporterSilent) {
    LocalServicesOptions failing;
    failing.failStartUp = true;
    Restart(failing);
    engine().CreateObject("ServicesBootstrap").AddComponent<ServicesBootstrap>();
    auto& crash = engine().CreateObject("CrashReporter").AddComponent<CrashReporter>();
    int ran = 0;
    ServicesBootstrap::WhenReady(engine(), [&] { ++ran; });
    Frames(4);
    EXPECT_FALSE(ServicesBootstrap::IsReady(engine()));
    // Asking twice shows that later callers get the failure too, while the error count below stays
    // at 1.
    for (int i = 0; i < 2; ++i) {
        std::shared_ptr<ServiceTask> t = ServicesBootstrap::EnsureReady(engine());
        ASSERT_TRUE(t->IsFaulted());
        EXPECT_NE(t->ErrorMessage().find("UnavailableOther"), std::string::npos);
    }
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(Count(LogLevel::Error, "[ServicesBootstrap] Services start-up failed"), 1);
    crash.Breadcrumb("dropped");
    crash.NonFatal(std::make_exception_ptr(std::runtime_error("dropped too")));
    EXPECT_TRUE(CrashLines().empty());
}

TEST_F(ServicesBootstrapTest, WithoutAnySdkTheStartUpFailsAtOnce) {
    // Start alone skips InstallLocalServices. The task is then faulted on return, without a frame
    // being run.
    Start();  // no SDKs installed
    std::shared_ptr<ServiceTask> t = ServicesBootstrap::EnsureReady(engine());
    EXPECT_TRUE(t->IsFaulted());
    EXPECT_EQ(Count(LogLevel::Error, "no services SDK is installed"), 1);
}

TEST_F(ServicesBootstrapTest, BreadcrumbsAndNonFatalsReachTheFileOnceReady) {
    Launch();
    CrashReporter* crash = CrashReporter::I(engine());
    ASSERT_TRUE(crash);
    // The empty breadcrumb and the null exception further down are ignored, so four calls leave
    // two lines in the file.
    crash->Breadcrumb("");
    crash->Breadcrumb("opened the shop");
    crash->NonFatal(nullptr);
    crash->NonFatal(std::make_exception_ptr(std::out_of_range("slot 9")));
    std::vector<Json> lines = CrashLines();
    // An assertion, since the checks below index both lines.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], Json::parse(R"({"breadcrumb":"opened the shop"})"));
    EXPECT_EQ(lines[1],
              Json::parse(R"({"non_fatal":{"type":"std::out_of_range","message":"slot 9"}})"));
}

}  // namespace
}  // namespace farm::test
