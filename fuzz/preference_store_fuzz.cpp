// Raw bytes as the preference file: the store loads what parses, sets aside what does not, and
// whatever it loaded survives a flush and a reopen unchanged.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/log.h"
#include "platform/storage.h"

namespace {

// tmpfs where there is one: the store fsyncs every flush, which is free there.
const std::filesystem::path& Folder() {
    static const std::filesystem::path folder = [] {
        std::string base = std::filesystem::exists("/dev/shm")
                               ? "/dev/shm"
                               : std::filesystem::temp_directory_path().string();
        std::string pattern = base + "/farm-fuzz-prefs-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::filesystem::path& dir = Folder();
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        std::filesystem::remove(entry.path());
    const std::filesystem::path file = dir / "prefs.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    farm::Log log;
    log.SetEcho(false);
    farm::PreferenceStore::EntryMap loaded;
    {
        farm::PreferenceStore store(file, log);
        loaded = store.Entries();
        // A new key makes the store dirty so that the flush rewrites everything it loaded.
        store.SetInt("fuzz.touched", 1);
        if (!store.FlushAndWait()) std::abort();
    }
    farm::PreferenceStore reopened(file, log);
    farm::PreferenceStore::EntryMap again = reopened.Entries();
    again.erase("fuzz.touched");
    loaded.erase("fuzz.touched");
    // Floats compare by value here; NaN never equals itself, so compare those by kind only.
    if (again.size() != loaded.size()) std::abort();
    for (auto a = again.begin(), b = loaded.begin(); a != again.end(); ++a, ++b) {
        if (a->first != b->first || a->second.index() != b->second.index()) std::abort();
        if (const float* f = std::get_if<float>(&a->second)) {
            float g = std::get<float>(b->second);
            if (!(*f == g || (*f != *f && g != g))) std::abort();
        } else if (a->second != b->second) {
            std::abort();
        }
    }
    return 0;
}
