/*
 * Chooses the Workers implementation from a flag, which DefaultWorkers takes from the environment.
 */
#include "engine/make_workers.h"

#include <cstdlib>
#include <string_view>

#include "engine/inline_workers.h"
#include "engine/threaded_workers.h"

namespace farm {

std::shared_ptr<Workers> MakeWorkers(bool runInline) {
    if (runInline) return std::make_shared<InlineWorkers>();
    return std::make_shared<ThreadedWorkers>();
}

bool InlineWorkersAsked() {
    const char* value = std::getenv("FARM_INLINE_WORKERS");
    // An unset variable gives null, which must not reach string_view; values other than exactly
    // "1" mean threads.
    return value && std::string_view(value) == "1";
}

std::shared_ptr<Workers> DefaultWorkers() {
    return MakeWorkers(InlineWorkersAsked());
}

}  // namespace farm
