/*
 * Fills the operations table for two classes, pairing each name with a member function pointer.
 * Callers find an operation by its text, so renaming a method leaves its name here unchanged,
 * while changing the text breaks scenes and scripts without a compile error.
 */
#include "barn/barn_operations.h"

#include "barn/saw_mini_game.h"

namespace farm {

void RegisterBarnOperations(Operations& ops) {
    using B = BarnUpgradeSystem;
    ops.Bind("UpgradeBarn", &B::UpgradeBarn);
    ops.Bind("RefreshNow", &B::RefreshNow);
    ops.Bind("RefreshUI", &B::RefreshUI);
    ops.Bind("GetUpgradeBlockReason", &B::GetUpgradeBlockReason);
    ops.Bind("SetAnimals", &B::SetAnimals);
    ops.Bind("AddAnimals", &B::AddAnimals);
    ops.Bind("RemoveAnimals", &B::RemoveAnimals);
    // Read-only queries, for scenarios to keep with "result".
    ops.Bind("CurrentBarnLevel", &B::CurrentBarnLevel);
    ops.Bind("MaxBarnLevel", &B::MaxBarnLevel);
    ops.Bind("CurrentAnimals", &B::CurrentAnimals);

    using S = SawMiniGame;
    ops.Bind("SetBarnLevelAndReload", &S::SetBarnLevelAndReload);
    ops.Bind("ResetProgressForCurrentLevel", &S::ResetProgressForCurrentLevel);
    ops.Bind("FillByOneTap", &S::FillByOneTap);
    ops.Bind("ClearSavedProgress", &S::ClearSavedProgress);
    ops.Bind("SaveProgress", &S::SaveProgress);
    // The same text is bound for BarnUpgradeSystem above; the pointer's class keeps the two apart,
    // so it must stay S here.
    ops.Bind("CurrentBarnLevel", &S::CurrentBarnLevel);
    ops.Bind("IsFullyRepaired", &S::IsFullyRepaired);
    ops.Bind("GetNormalizedProgress", &S::GetNormalizedProgress);
}

}  // namespace farm
