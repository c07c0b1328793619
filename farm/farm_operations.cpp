/*
 * Publishes the public methods of four farm components in an Operations table, so that they can be
 * called by name. Most actions go straight to Operations::Bind, while const getters pass through
 * BindQuery, which checks the arguments, calls the method and drops its result. The names are
 * plain strings beside the method pointers, so renaming a method leaves its published name as it
 * was, and changing a string breaks whatever refers to it.
 */
#include "farm/farm_operations.h"

#include <string>
#include <tuple>
#include <utility>

#include "farm/negotiation_discount_system.h"
#include "farm/tractor_upgrade_system.h"
#include "farm/wheat_plots_system.h"
#include "farm/wheat_trade_system.h"

namespace farm {

namespace {

/// A read-only query by name: runs `method` and ignores the result (a script reads labels and
/// keys instead), with the argument checks of Operations::Bind.
template <class T, class R, class... A>
void BindQuery(Operations& ops, std::string_view name, R (T::*method)(A...) const) {
    // The component type, result and parameters are all deduced from the method pointer, so only a
    // const, non-overloaded method fits. The unchecked cast to T below relies on AddFor<T> passing
    // a component of that type.
    ops.AddFor<T>(name, [method](Component& c, const Json& args, std::string& error) -> bool {
        size_t given = 0;
        // Minimum and maximum are the same, so default arguments do not apply and each args[I]
        // below exists.
        if (!Operations::CountArgs(args, sizeof...(A), sizeof...(A), given, error)) return false;
        return [&]<size_t... I>(std::index_sequence<I...>) {
            // Decayed types, so a `const std::string&` parameter gets a real string to refer to
            // during the call.
            std::tuple<std::decay_t<A>...> values;
            // The fold stops converting at the first failure, and the method is then not called.
            // Without parameters it stays true.
            bool ok = true;
            ((ok = ok && Operations::Convert(args[I], std::get<I>(values))), ...);
            if (!ok) {
                error = "an argument has the wrong type";
                return false;
            }
            (void)(static_cast<T&>(c).*method)(std::get<I>(values)...);
            return true;
        }
        (std::index_sequence_for<A...>{});
    });
}

// "Save" and "Load" are registered for WheatPlotsSystem too; the component type keeps the two
// pairs apart.
void RegisterTractorOperations(Operations& ops) {
    using T = TractorUpgradeSystem;
    ops.Bind("UpgradeMotor", &T::UpgradeMotor);
    ops.Bind("UpgradeTires", &T::UpgradeTires);
    ops.Bind("UpgradeGasoline", &T::UpgradeGasoline);
    ops.Bind("UpgradeRadiator", &T::UpgradeRadiator);
    BindQuery(ops, "GetWheatPerHarvest", &T::GetWheatPerHarvest);
    BindQuery(ops, "GetGrowTimeSeconds", &T::GetGrowTimeSeconds);
    BindQuery(ops, "GetWheatBonus", &T::GetWheatBonus);
    BindQuery(ops, "GetUpgradePrice", &T::GetUpgradePrice);
    BindQuery(ops, "GetNeedProgressForTractorLevel", &T::GetNeedProgressForTractorLevel);
    ops.Bind("Refresh", &T::Refresh);
    ops.Bind("Save", &T::Save);
    ops.Bind("Load", &T::Load);
}

void RegisterPlotsOperations(Operations& ops) {
    using W = WheatPlotsSystem;
    BindQuery(ops, "SelectedPlotIndex", &W::SelectedPlotIndex);
    ops.Bind("Interact", &W::Interact);
    ops.Bind("SelectPlot", &W::SelectPlot);
    ops.Bind("OpenSelectedWheatTimer", &W::OpenSelectedWheatTimer);
    ops.Bind("OpenWheatTimerForPlot", &W::OpenWheatTimerForPlot);
    ops.Bind("CloseWheatTimer", &W::CloseWheatTimer);
    ops.Bind("TrySkipSelectedWheatTimerByReward", &W::TrySkipSelectedWheatTimerByReward);
    ops.Bind("SkipSelectedWheatTimer", &W::SkipSelectedWheatTimer);
    BindQuery(ops, "GetRewardAmount", &W::GetRewardAmount);
    ops.Bind("IsReady", &W::IsReady);
    BindQuery(ops, "GetRemainingSeconds", &W::GetRemainingSeconds);
    BindQuery(ops, "GetPlantPrice", &W::GetPlantPrice);
    BindQuery(ops, "GetGrowSeconds", &W::GetGrowSeconds);
    ops.Bind("Save", &W::Save);
    ops.Bind("Load", &W::Load);
    ops.Bind("RefreshAll", &W::RefreshAll);
}

// Covers two components: the type comes from each method pointer, so N and W entries can share one
// function.
void RegisterTraderOperations(Operations& ops) {
    using N = NegotiationDiscountSystem;
    ops.Bind("Record", &N::Record);
    ops.Bind("ClearDiscount", &N::ClearDiscount);
    BindQuery(ops, "CurrentDiscountPercent", &N::CurrentDiscountPercent);
    BindQuery(ops, "LastAverageLoudness", &N::LastAverageLoudness);
    BindQuery(ops, "GetDiscountedPrice", &N::GetDiscountedPrice);
    BindQuery(ops, "GetPriceWithBonusPercent", &N::GetPriceWithBonusPercent);
    BindQuery(ops, "GetNoneTierMaxLoudness", &N::GetNoneTierMaxLoudness);
    BindQuery(ops, "GetLowTierMaxLoudness", &N::GetLowTierMaxLoudness);
    BindQuery(ops, "GetMediumTierMaxLoudness", &N::GetMediumTierMaxLoudness);
    using W = WheatTradeSystem;
    ops.Bind("Buy", &W::Buy);
    ops.Bind("Sell", &W::Sell);
}

}  // namespace

void RegisterFarmOperations(Operations& ops) {
    RegisterTractorOperations(ops);
    RegisterPlotsOperations(ops);
    RegisterTraderOperations(ops);
}

}  // namespace farm
