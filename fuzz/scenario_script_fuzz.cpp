// Raw bytes as a scenario script: parsing and checking accept or refuse it with a reason, never
// crash, and nothing runs.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/scenario_runner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // As the runner reads a script file: comments allowed, no exceptions.
    farm::Json script = farm::Json::parse(data, data + size, nullptr, false, true);
    if (script.is_discarded()) return 0;
    std::vector<std::string> errors;
    bool ok = farm::CheckScenarioScript(script, errors);
    if (ok != errors.empty()) std::abort();
    for (const std::string& e : errors)
        if (e.empty()) std::abort();
    return 0;
}
