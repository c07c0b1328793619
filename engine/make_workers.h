#pragma once
// The desktop's choice of workers: threads, unless FARM_INLINE_WORKERS=1 asks for the jobs to
// run on the frame thread (as a host without threads runs them), so the tests can try both.
#include <memory>

#include "platform/workers.h"

namespace farm {

std::shared_ptr<Workers> MakeWorkers(bool runInline);
/// FARM_INLINE_WORKERS is "1".
bool InlineWorkersAsked();
/// MakeWorkers(InlineWorkersAsked()).
std::shared_ptr<Workers> DefaultWorkers();

}  // namespace farm
