// A process that saves the preference store in a loop until it is killed, and the check that
// reads what such a kill left behind. scripts/prefs_kill_check drives the two.
//
//   farm_prefs_save_loop DIR          flushes DIR/prefs.json again and again, as the game does
//   farm_prefs_save_loop --check DIR  exit 0 when DIR/prefs.json is there and loads as a whole
//                                     saved state (its counter on stdout), 1 otherwise
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/make_workers.h"
#include "platform/log.h"
#include "platform/storage.h"

namespace {

// State n: a counter and a payload whose length moves with n, so a torn file shows.
void WriteState(farm::PreferenceStore& store, int n) {
    store.SetInt("n", n);
    store.SetFloat("Money", static_cast<float>(n) * 1.5f);
    store.SetString("payload", std::string(static_cast<size_t>(100 + (n * 37) % 4000),
                                           static_cast<char>('a' + n % 26)));
}

int Loop(const std::filesystem::path& file) {
    farm::Log log;
    log.SetEcho(false);
    std::shared_ptr<farm::Workers> workers = farm::DefaultWorkers();
    farm::PreferenceStore store(file, log, workers);
    for (int n = store.GetInt("n", -1) + 1;; ++n) {
        WriteState(store, n);
        if (!store.Flush()) return 3;
        workers->RunPending();  // the end of a frame, for workers without threads
    }
}

int Check(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        std::printf("missing\n");
        return 1;
    }
    farm::Log log;
    log.SetEcho(false);
    log.StartCapture();
    farm::PreferenceStore store(file, log);
    for (const farm::LogLine& line : log.Lines()) {
        if (line.level == farm::LogLevel::Info) continue;
        std::printf("logged: %s\n", line.text.c_str());
        return 1;
    }
    const int n = store.GetInt("n", -1);
    farm::Log quiet;
    quiet.SetEcho(false);
    farm::PreferenceStore expected(std::filesystem::path("/nonexistent-dir/prefs.json"), quiet);
    WriteState(expected, n);
    if (store.Entries() != expected.Entries()) {
        std::printf("torn state %d\n", n);
        return 1;
    }
    std::printf("%d\n", n);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--check") == 0)
        return Check(std::filesystem::path(argv[2]) / "prefs.json");
    if (argc == 2) return Loop(std::filesystem::path(argv[1]) / "prefs.json");
    std::fprintf(stderr, "usage: farm_prefs_save_loop [--check] DIR\n");
    return 2;
}
