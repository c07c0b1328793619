#pragma once
// Forwards breadcrumbs and non-fatal errors to the crash-report SDK once the services are ready;
// before that (and after a failed start-up) they are dropped.
#include <exception>
#include <string>

#include "platform/game_object.h"
#include "platform/handle.h"

namespace farm {

class CrashReporter : public Component {
  public:
    static constexpr const char* kTypeName = "CrashReporter";
    /// Its operations for scripts and its values for the scene dump.
    static void Declare(Declaration<CrashReporter>& d);

    /// The single instance, or nullptr.
    static CrashReporter* I(Engine& engine);

    void Awake() override;
    void OnDestroy() override;

    void Breadcrumb(const std::string& msg);
    /// Records `e` as a non-fatal error; nothing for a null `e`.
    void NonFatal(std::exception_ptr e);
    /// Raises an error nobody catches: the fatal report path end to end.
    [[noreturn]] void TestFatal();

  private:
    struct Slot {
        Ref<CrashReporter> instance;
    };
};

}  // namespace farm
