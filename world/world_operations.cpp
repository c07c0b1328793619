#include "world/world_operations.h"

#include "world/interact_event_executor.h"
#include "world/interactable_2d.h"
#include "world/player_interact_2d.h"

namespace farm {

namespace {

void RegisterInteractionOperations(Operations& ops) {
    using I = Interactable2D;
    ops.Bind("Interact", &I::Interact);
    ops.Bind("SetStage", &I::SetStage);
    ops.Bind("NextStage", &I::NextStage);
    ops.Bind("PreviousStage", &I::PreviousStage);
    ops.Bind("ResetStages", &I::ResetStages);
    ops.Bind("SetCurrentStageCanInteract", &I::SetCurrentStageCanInteract);
    ops.Bind("EnableCurrentStageInteract", &I::EnableCurrentStageInteract);
    ops.Bind("DisableCurrentStageInteract", &I::DisableCurrentStageInteract);
    ops.Bind("SetStageCanInteract", &I::SetStageCanInteract);

    ops.Bind("ExecuteActionByIndex", &InteractEventExecutor::ExecuteActionByIndex);

    // The interact button's click, for wiring another button to it.
    ops.Bind("OnInteractButtonClicked", &PlayerInteract2D::OnInteractButtonClicked);
}

}  // namespace

void RegisterWorldOperations(Operations& ops) {
    RegisterInteractionOperations(ops);
}

}  // namespace farm
