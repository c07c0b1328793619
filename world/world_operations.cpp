/*
 * Fills the operation table with the world components' methods under the names that scripts and
 * scene wiring use. Most are bound directly; the camera methods that take a scene object go
 * through lambdas, which check the arguments, look the object up by path and only then call the
 * component. RegisterWorldOperations is the single entry point and calls the two helpers.
 */
#include "world/world_operations.h"

#include "world/camera_follow_clamp_2d.h"
#include "world/drag_to_move_2d.h"
#include "world/interact_event_executor.h"
#include "world/interactable_2d.h"
#include "world/player_interact_2d.h"
#include "world/player_move_2d.h"
#include "world/y_sort.h"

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

// Scene objects travel as their paths ("World/Player"); an unknown path is an error rather than
// the missing target the component would quietly ignore, so that a script's typo shows.
bool ObjectArg(Engine& engine, const Json& args, size_t index, GameObject*& out,
               std::string& error) {
    // The caller must have checked the argument count, because args[index] has to exist. The index
    // counts from 0 and the message from 1, so index 0 is reported as "argument 1".
    if (!args[index].is_string()) {
        error = "argument " + std::to_string(index + 1) + " must be an object path";
        return false;
    }
    const std::string& path = args[index].get_ref<const std::string&>();
    out = engine.Find(path);
    if (!out) error = "no object at \"" + path + "\"";
    return out != nullptr;
}

void RegisterCameraOperations(Operations& ops) {
    using C = CameraFollowClamp2D;
    ops.AddFor<C>("SetTarget", [](Component& c, const Json& args, std::string& error) {
        size_t n = 0;
        GameObject* o = nullptr;
        // The order matters: the count is checked before args[0] is read, and a failure in either
        // leaves `error` for the caller and the camera's target unchanged.
        if (!Operations::CountArgs(args, 1, 1, n, error) ||
            !ObjectArg(c.engine(), args, 0, o, error))
            return false;
        static_cast<C&>(c).SetTarget(o);
        return true;
    });
    ops.AddFor<C>("SetDefaultTarget", [](Component& c, const Json& args, std::string& error) {
        size_t n = 0;
        GameObject* o = nullptr;
        bool useNow = false;
        if (!Operations::CountArgs(args, 2, 2, n, error) ||
            !ObjectArg(c.engine(), args, 0, o, error))
            return false;
        // Converted before the call, so a bad second argument does not leave the default target
        // half changed.
        if (!Operations::Convert(args[1], useNow)) {
            error = "argument 2 has the wrong type";
            return false;
        }
        static_cast<C&>(c).SetDefaultTarget(o, useNow);
        return true;
    });
    ops.Bind("RestoreDefaultTarget", &C::RestoreDefaultTarget);
    ops.Bind("SnapToCurrentTarget", &C::SnapToCurrentTarget);
}

}  // namespace

void RegisterWorldOperations(Operations& ops) {
    RegisterInteractionOperations(ops);
    RegisterCameraOperations(ops);
    // Fit takes no arguments, so a script can run it again after the view has changed size.
    ops.Bind("Fit", &FitRendererToCameraCover::Fit);
}

}  // namespace farm
