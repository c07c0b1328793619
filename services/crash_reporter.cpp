/*
 * Keeps one CrashReporter per engine in a registry Slot and passes breadcrumbs and caught
 * exceptions on to the crash SDK. Both kinds of report go through the same gate (input present,
 * services ready, SDK installed) and are dropped when it is shut. An SDK failure derived from
 * std::exception becomes a log warning and does not reach the caller.
 */
#include "services/crash_reporter.h"

#include <stdexcept>

#include "platform/engine.h"
#include "platform/operations.h"
#include "platform/services.h"
#include "services/service_task.h"
#include "services/services_bootstrap.h"

namespace farm {

void CrashReporter::Declare(Declaration<CrashReporter>& d) {
    d.Operation("Breadcrumb", &CrashReporter::Breadcrumb);
    d.Operation("TestFatal", &CrashReporter::TestFatal);
}

CrashReporter* CrashReporter::I(Engine& engine) {
    const Slot* slot = engine.registry().Find<Slot>();
    return slot ? slot->instance.get() : nullptr;
}

void CrashReporter::Awake() {
    Slot& slot = engine().Get<Slot>();
    // The first instance to wake keeps the slot; a later one destroys its own game object without
    // ever taking it.
    if (CrashReporter* other = slot.instance.get(); other && other != this) {
        engine().Destroy(&gameObject());
        return;
    }
    slot.instance = Ref<CrashReporter>(this);
    engine().DontDestroyOnLoad(gameObject());
}

void CrashReporter::OnDestroy() {
    Slot& slot = engine().Get<Slot>();
    // A rejected duplicate is destroyed too, and it must not clear the slot that the live instance
    // holds.
    if (slot.instance == this) slot.instance.reset();
}

void CrashReporter::Breadcrumb(const std::string& msg) {
    if (msg.empty() || !ServicesBootstrap::IsReady(engine())) return;
    const ServiceSdks* sdks = engine().registry().Find<ServiceSdks>();
    if (!sdks || !sdks->crash) return;
    try {
        sdks->crash->Log(msg);
    } catch (const std::exception& e) {
        engine().log().Warning(std::string("[CrashReporter] Breadcrumb failed: ") + e.what());
    }
}

void CrashReporter::NonFatal(std::exception_ptr e) {
    if (!e || !ServicesBootstrap::IsReady(engine())) return;
    const ServiceSdks* sdks = engine().registry().Find<ServiceSdks>();
    if (!sdks || !sdks->crash) return;
    try {
        sdks->crash->LogException(ExceptionTypeName(e), ExceptionMessage(e));
    } catch (const std::exception& ex) {
        engine().log().Warning(std::string("[CrashReporter] NonFatal failed: ") + ex.what());
    }
}

void CrashReporter::TestFatal() {
    throw std::runtime_error("Test fatal crash");
}

}  // namespace farm
