// Raw bytes as the stored plots record: the plots load it (or start empty with a warning), every
// plot is in a known state with a finish time its growth allows, planting and collecting work,
// and what they save reads back as the same plots after a restart.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/currency_storage.h"
#include "farm/wheat_plots_system.h"
#include "fuzz/fuzz_host.h"
#include "platform/engine.h"
#include "platform/json.h"
#include "platform/render.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "world/interactable_2d.h"

namespace {

using farm::WheatPlotsSystem;
constexpr int kPlots = 8;
constexpr int kGrowSeconds = 60;

void Build(farm::Engine& e) {
    auto& wallet = e.CreateObject("Wallet").AddComponent<farm::CurrencyStorage>();
    wallet.startMoney = 1000;
    auto& w = e.CreateObject("WheatPlots").AddComponent<WheatPlotsSystem>();
    w.currencyStorage = &wallet;
    for (int i = 0; i < kPlots; ++i) {
        farm::GameObject& plot = e.CreateObject("Plot" + std::to_string(i + 1));
        WheatPlotsSystem::PlotView view;
        view.wheatEarth = &plot.AddComponent<farm::SpriteRenderer>();
        view.plantText = &e.CreateObject("Plant", &plot).AddComponent<farm::Text>();
        view.timerText = &e.CreateObject("Timer", &plot).AddComponent<farm::Text>();
        view.collectText = &e.CreateObject("Collect", &plot).AddComponent<farm::Text>();
        auto& interactable = plot.AddComponent<farm::Interactable2D>();
        interactable.stages.resize(3);
        view.interactable = &interactable;
        view.growSeconds = kGrowSeconds;
        w.plots.push_back(view);
    }
}

farm::fuzz::Host& TheHost() {
    static farm::fuzz::Host* host = [] {
        auto* h = new farm::fuzz::Host("plots");
        h->engine().RegisterScene("Plots", Build);
        return h;
    }();
    return *host;
}

WheatPlotsSystem& Plots(farm::Engine& e) {
    return *e.Find("WheatPlots")->GetComponent<WheatPlotsSystem>();
}

// Known states only; a growing plot finishes within its growth time (which may come from the
// record, so it is bounded by what an int holds, not by the plot's own tuning).
void CheckPlots(WheatPlotsSystem& w) {
    for (int i = 0; i < kPlots; ++i) {
        const auto state = w.GetState(i);
        if (state != WheatPlotsSystem::PlotState::Idle &&
            state != WheatPlotsSystem::PlotState::Growing &&
            state != WheatPlotsSystem::PlotState::Ready)
            std::abort();
        const float left = w.GetRemainingSeconds(i);
        if (!std::isfinite(left) || left < 0) std::abort();
        if (state == WheatPlotsSystem::PlotState::Growing) {
            if (w.GetFinishUtcTicks(i) <= 0) std::abort();
            const int duration = w.GetGrowDurationSeconds(i) > 0
                                     ? w.GetGrowDurationSeconds(i)
                                     : w.GetCalculatedGrowSecondsForPlot(i);
            if (left > static_cast<float>(duration) * 1.001f + 1) std::abort();
        }
        const float progress = w.GetGrowthProgress01(i);
        if (!(progress >= 0 && progress <= 1)) std::abort();
        char text[24];
        WheatPlotsSystem::FormatTime(left, text);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    farm::fuzz::Host& host = TheHost();
    host.Reset();
    farm::Engine& e = host.engine();
    e.prefs().SetString("WheatPlots_Save", std::string(reinterpret_cast<const char*>(data), size));
    host.Load("Plots");
    CheckPlots(Plots(e));

    // A minute and a half later every plot planted from the record has had its time.
    host.Frames(2);
    host.clock().AdvanceUtc(90);
    host.Frames(2);
    CheckPlots(Plots(e));
    for (int i = 0; i < kPlots; ++i) Plots(e).Interact(i);
    host.Frames(2);
    CheckPlots(Plots(e));
    auto* wallet = e.Find("Wallet")->GetComponent<farm::CurrencyStorage>();
    if (!std::isfinite(wallet->Money()) || wallet->Money() < 0 || wallet->Wheat() < 0) std::abort();

    // What the plots saved is a plots record, and a restart reads back the same plots.
    Plots(e).Save();
    farm::Json saved;
    if (!farm::TryParseJson(e.prefs().GetString("WheatPlots_Save"), saved)) std::abort();
    WheatPlotsSystem::SaveData record;
    farm::FromJson(saved, record);
    if (record.states.size() != kPlots || record.finishUtcTicks.size() != kPlots) std::abort();
    WheatPlotsSystem::PlotState before[kPlots];
    int64_t finish[kPlots];
    for (int i = 0; i < kPlots; ++i) {
        before[i] = Plots(e).GetState(i);
        finish[i] = Plots(e).GetFinishUtcTicks(i);
    }
    host.Load("Plots");
    for (int i = 0; i < kPlots; ++i)
        if (Plots(e).GetState(i) != before[i] || Plots(e).GetFinishUtcTicks(i) != finish[i])
            std::abort();
    if (host.errors() != 0) std::abort();
    return 0;
}
