/*
 * Fills an Operations registry with the named calls that scripts can make on the tutorial, the
 * approach detector and the hole overlay. Methods whose arguments need no special handling go
 * through Bind. The rest get a handler that checks the argument count, converts the values and
 * only then calls the component, so a rejected call changes nothing. A handler reports failure by
 * returning false with a text in `error`. RegisterTutorialOperations is the entry point and runs
 * the three groups in turn.
 */
#include "tutorial/tutorial_operations.h"

#include <string>

#include "tutorial/tutorial_hole_overlay.h"
#include "tutorial/universal_tutorial_2d.h"
#include "tutorial/universal_tutorial_approach_detector.h"

namespace farm {

namespace {

/// A read-only query by name: runs `method` with one string and ignores the answer (a script reads
/// labels and keys instead).
template <class T, class R>
void BindStringQuery(Operations& ops, std::string_view name, R (T::*method)(std::string) const) {
    // The member pointer is captured by value, so the handler stays usable after this function
    // returns. The cast inside relies on AddFor<T> passing a component that is a T.
    ops.AddFor<T>(name, [method](Component& c, const Json& args, std::string& error) -> bool {
        size_t given = 0;
        if (!Operations::CountArgs(args, 1, 1, given, error)) return false;
        std::string value;
        if (!Operations::Convert(args[0], value)) {
            error = "argument 1 has the wrong type";
            return false;
        }
        (void)(static_cast<T&>(c).*method)(value);
        return true;
    });
}

// The names are string literals, independent of the C++ identifiers: renaming a method leaves the
// scripts' name as it is, while editing a literal breaks scripts that use it.
void RegisterTutorialStepsOperations(Operations& ops) {
    using U = UniversalTutorial2D;
    ops.Bind("StartTutorial", &U::StartTutorial);
    ops.Bind("RestartTutorial", &U::RestartTutorial);
    ops.Bind("OnTalkingFormPressed", &U::OnTalkingFormPressed);
    ops.Bind("SkipToLastText", &U::SkipToLastText);
    ops.Bind("CompleteCurrentStep", &U::CompleteCurrentStep);
    ops.Bind("CompleteStepById", &U::CompleteStepById);
    // Goes through the helper because it is a const method that returns an answer, which the
    // helper discards.
    BindStringQuery(ops, "IsCurrentStepId", &U::IsCurrentStepId);
    ops.Bind("AdvanceTutorialActs", &U::AdvanceTutorialActs);
    ops.Bind("ShowTutorialActs", &U::ShowTutorialActs);
    ops.Bind("HideTutorialActs", &U::HideTutorialActs);
    ops.Bind("ResetCompletedSteps", &U::ResetCompletedSteps);
    ops.Bind("ResetStartSetupProgress", &U::ResetStartSetupProgress);
    ops.Bind("ResetTutorialActsProgress", &U::ResetTutorialActsProgress);
    ops.Bind("ResetAllTutorialProgress", &U::ResetAllTutorialProgress);
}

/// A read-only query without arguments (a script reads labels and keys instead).
template <class T, class R>
void BindQuery(Operations& ops, std::string_view name, R (T::*method)() const) {
    ops.AddFor<T>(name, [method](Component& c, const Json& args, std::string& error) -> bool {
        size_t given = 0;
        // Both limits are 0, so a call with any argument is refused instead of having it ignored.
        if (!Operations::CountArgs(args, 0, 0, given, error)) return false;
        (void)(static_cast<T&>(c).*method)();
        return true;
    });
}

// The four const getters are registered with BindQuery, which drops their values; the methods that
// change stages or detection use Bind.
void RegisterApproachDetectorOperations(Operations& ops) {
    using D = UniversalTutorialApproachDetector;
    BindQuery(ops, "CurrentStageIndex", &D::CurrentStageIndex);
    BindQuery(ops, "StagesCount", &D::StagesCount);
    ops.Bind("SetStage", &D::SetStage);
    ops.Bind("NextStage", &D::NextStage);
    ops.Bind("PreviousStage", &D::PreviousStage);
    ops.Bind("ResetStages", &D::ResetStages);
    ops.Bind("SetCurrentStageCanDetect", &D::SetCurrentStageCanDetect);
    ops.Bind("EnableCurrentStageDetect", &D::EnableCurrentStageDetect);
    ops.Bind("DisableCurrentStageDetect", &D::DisableCurrentStageDetect);
    ops.Bind("SetStageCanDetect", &D::SetStageCanDetect);
    BindQuery(ops, "HasStages", &D::HasStages);
    BindQuery(ops, "GetCurrentDistanceToPlayer", &D::GetCurrentDistanceToPlayer);
}

/// A screen point or offset given as [x, y].
bool ReadVec2(const Json& j, Vec2& out) {
    // Evaluation stops at the first failed check, so the elements are read only once `j` is known
    // to be an array of two. On failure `out` keeps its value.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) return false;
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

void RegisterHoleOverlayOperations(Operations& ops) {
    using H = TutorialHoleOverlay;
    // The target by object path; "" or null clears it (no hole, every touch caught).
    ops.AddFor<H>("SetTarget", [](Component& c, const Json& args, std::string& error) -> bool {
        size_t given = 0;
        // Accepts a path, then optionally padding and an offset. `given` receives the actual
        // count, which decides below what is converted and which overload runs.
        if (!Operations::CountArgs(args, 1, 3, given, error)) return false;
        RectTransform* target = nullptr;
        if (!args[0].is_null()) {
            std::string path;
            if (!Operations::Convert(args[0], path)) {
                error = "argument 1 (the target's path) has the wrong type";
                return false;
            }
            // An empty path skips the lookup and leaves `target` null, the same result as a JSON
            // null. A path that finds nothing is an error instead, so a misspelt one cannot clear
            // the target.
            if (!path.empty()) {
                GameObject* o = c.engine().Find(path);
                target = o ? o->GetComponent<RectTransform>() : nullptr;
                if (!target) {
                    error = "no UI rectangle at '" + path + "'";
                    return false;
                }
            }
        }
        float padding = 0;
        if (given >= 2 && !Operations::Convert(args[1], padding)) {
            error = "argument 2 (padding) has the wrong type";
            return false;
        }
        Vec2 offset;
        if (given == 3 && !ReadVec2(args[2], offset)) {
            error = "argument 3 (offset) is not [x, y]";
            return false;
        }
        H& overlay = static_cast<H&>(c);
        // Exactly one of these runs. Passing the local defaults to the longest overload every time
        // would reset padding to 0 whenever a script gave only a path.
        if (given == 1) overlay.SetTarget(target);
        if (given == 2) overlay.SetTarget(target, padding);
        if (given == 3) overlay.SetTarget(target, padding, offset);
        return true;
    });
    ops.AddFor<H>("SetOffset", [](Component& c, const Json& args, std::string& error) -> bool {
        size_t given = 0;
        if (!Operations::CountArgs(args, 1, 1, given, error)) return false;
        Vec2 offset;
        // The pair is a single argument, so the argument list is nested: [[10, -5]] is accepted,
        // while [10, -5] fails the count check with two arguments.
        if (!ReadVec2(args[0], offset)) {
            error = "argument 1 (offset) is not [x, y]";
            return false;
        }
        static_cast<H&>(c).SetOffset(offset);
        return true;
    });
    ops.Bind("SetManualRadius", &H::SetManualRadius);
    ops.Bind("SetAutoRadius", &H::SetAutoRadius);
    // A query with its answer, for scripts that check which touches pass.
    Operations::Entry query;
    // The entry is filled in by hand because this query hands its answer back through `result`,
    // which the handlers given to AddFor have no parameter for.
    query.typeName = H::kTypeName;
    // Two ways to reach the component: `on` looks on a given object, `first` searches the engine.
    query.on = [](GameObject& o) -> Component* { return o.GetComponent<H>(); };
    query.first = [](Engine& engine) -> Component* { return engine.FindFirst<H>(true); };
    query.withResult = [](Component& c, const Json& args, Json& result,
                          std::string& error) -> bool {
        size_t given = 0;
        if (!Operations::CountArgs(args, 1, 1, given, error)) return false;
        Vec2 point;
        if (!ReadVec2(args[0], point)) {
            error = "argument 1 (the screen point) is not [x, y]";
            return false;
        }
        // Stores a JSON boolean: true when the overlay catches the touch, false when it passes
        // through. The return value of the handler says only whether the arguments were valid.
        result = static_cast<H&>(c).IsRaycastLocationValid(point);
        return true;
    };
    // Wraps the same handler for callers that want no answer, so both forms check arguments alike.
    // The capture is a copy, which keeps it valid after `query` is moved from below.
    query.fn = [call = query.withResult](Component& c, const Json& args, std::string& error) {
        Json ignored;
        return call(c, args, ignored, error);
    };
    // The full key is put together here from the type name and the method, giving
    // "TutorialHoleOverlay.IsRaycastLocationValid". The move comes last because every field has to
    // be set before the registry takes the entry.
    ops.Add(std::string(H::kTypeName) + ".IsRaycastLocationValid", std::move(query));
}

}  // namespace

void RegisterTutorialOperations(Operations& ops) {
    RegisterTutorialStepsOperations(ops);
    RegisterApproachDetectorOperations(ops);
    RegisterHoleOverlayOperations(ops);
}

}  // namespace farm
