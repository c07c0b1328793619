// Fatal crashes end a child process; the parent reads the report the child's handler wrote (a
// build without fatal reports writes none, and the crash ends the child all the same).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "backends/local/fatal_crash_handler.h"
#include "services_fixture.h"

namespace farm::test {

// Outside the anonymous namespace, not inlined: the trace must name them.
[[gnu::noinline]] void FatalCrashTestWriteThroughNull() {
    // An address the compiler cannot see is null, so the store stays.
    volatile uintptr_t address = 8;
    *reinterpret_cast<volatile int*>(address) = 1;
}

[[gnu::noinline]] void FatalCrashTestThrowUncaught() {
    throw std::runtime_error("the barn fell down");
}

[[gnu::noinline]] void FatalCrashTestWaitForKill(int ready) {
    const char byte = 1;
    if (::write(ready, &byte, 1) != 1) _exit(3);
    for (;;) ::pause();
}

namespace {

struct Outcome {
    bool signaled = false;
    int signal = 0;
};

/// Runs `crash` in a child armed to `file`; the child tells `ready` once its symbols are read.
template <class Crash>
Outcome RunChild(const std::filesystem::path& file, Crash crash, bool killFromOutside = false) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0) return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeFds[0]);
        ArmFatalCrashHandler(file);
        if (FatalCrashReportsBuilt() && !WaitForCrashSymbols()) _exit(2);
        NoteBreadcrumbForFatalReport("before the crash");
        crash(pipeFds[1]);
        _exit(0);
    }
    ::close(pipeFds[1]);
    if (killFromOutside) {
        char byte = 0;
        if (::read(pipeFds[0], &byte, 1) == 1) ::kill(child, SIGBUS);
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFSIGNALED(status)) ADD_FAILURE() << "the child exited with " << WEXITSTATUS(status);
    return {WIFSIGNALED(status), WIFSIGNALED(status) ? WTERMSIG(status) : 0};
}

Json OnlyReport(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string line, extra;
    std::getline(in, line);
    EXPECT_FALSE(std::getline(in, extra)) << "one report per crash";
    Json j;
    EXPECT_TRUE(TryParseJson(line, j)) << line;
    return j;
}

/// Lines of the file that are fatal reports (none when there is no file).
std::vector<Json> FatalReports(const std::filesystem::path& file) {
    std::vector<Json> fatal;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
        Json j;
        if (TryParseJson(line, j) && j.contains("fatal")) fatal.push_back(std::move(j));
    }
    return fatal;
}

bool NamesFunction(const Json& report, const std::string& name) {
    for (const Json& frame : report["fatal"]["frames"])
        if (frame.contains("function") &&
            frame["function"].get<std::string>().find(name) != std::string::npos)
            return true;
    return false;
}

class FatalCrashTest : public ServicesTest {};

TEST_F(FatalCrashTest, ACrashedChildLeavesOneSymbolisedReportAndDiesOfItsSignal) {
    struct Case {
        const char* what;
        void (*crash)(int);
        bool fromOutside;
        int signal;
        const char* signalName;
        const char* function;  ///< a frame of the trace
        const char* exception;
    };
    const Case cases[] = {
        {"a write through null", [](int) { FatalCrashTestWriteThroughNull(); }, false, SIGSEGV,
         "SIGSEGV", "farm::test::FatalCrashTestWriteThroughNull()", nullptr},
        // No handler up the stack (the test runner would catch it otherwise).
        {"an uncaught exception", [](int) noexcept { FatalCrashTestThrowUncaught(); }, false,
         SIGABRT, "SIGABRT", "farm::test::FatalCrashTestThrowUncaught()",
         "std::runtime_error: the barn fell down"},
        {"a signal sent from outside", [](int ready) { FatalCrashTestWaitForKill(ready); }, true,
         SIGBUS, "SIGBUS", "farm::test::FatalCrashTestWaitForKill(int)", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::filesystem::path file = dir_.path() / c.signalName / "reports.jsonl";
        const Outcome outcome = RunChild(file, c.crash, c.fromOutside);
        EXPECT_TRUE(outcome.signaled) << "the default action ends the child";
        EXPECT_EQ(outcome.signal, c.signal);
        if (!FatalCrashReportsBuilt()) {
            EXPECT_TRUE(FatalReports(file).empty());
            continue;
        }
        const Json report = OnlyReport(file);
        ASSERT_TRUE(report.contains("fatal")) << report.dump();
        EXPECT_EQ(report["fatal"]["signal"], c.signalName);
        EXPECT_TRUE(NamesFunction(report, c.function)) << report.dump();
        EXPECT_EQ(report["fatal"]["breadcrumbs"], Json::array({"before the crash"}));
        if (c.exception)
            EXPECT_EQ(report["fatal"].value("uncaught_exception", ""), c.exception);
        else
            EXPECT_FALSE(report["fatal"].contains("uncaught_exception"));
    }
}

TEST_F(FatalCrashTest, TheGamesCrashFileGetsTheReportOnceTheServicesAreUp) {
    const std::filesystem::path file = CrashReportsFilePath(dir_.path());
    const pid_t child = ::fork();
    if (child == 0) {
        Launch();  // services ready: crash collection on, the handler armed at the data folder
        if (!ServicesBootstrap::IsReady(engine())) _exit(2);
        if (FatalCrashReportsBuilt() && !WaitForCrashSymbols()) _exit(2);
        CrashReporter::I(engine())->Breadcrumb("plots planted");
        FatalCrashTestWriteThroughNull();
        _exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGSEGV);
    // The breadcrumb's own line goes through the writer thread and may land after the report.
    const std::vector<Json> fatal = FatalReports(file);
    if (!FatalCrashReportsBuilt()) {
        EXPECT_TRUE(fatal.empty());
        return;
    }
    ASSERT_EQ(fatal.size(), 1u) << "one report per crash";
    const Json& report = fatal.front();
    EXPECT_TRUE(NamesFunction(report, "FatalCrashTestWriteThroughNull")) << report.dump();
    EXPECT_EQ(report["fatal"]["breadcrumbs"].back(), "plots planted");
}

}  // namespace
}  // namespace farm::test
