#include "tutorial/tutorial_operations.h"

#include <string>

#include "tutorial/universal_tutorial_2d.h"
#include "tutorial/universal_tutorial_approach_detector.h"

namespace farm {

namespace {

/// A read-only query by name: runs `method` with one string and ignores the answer (a script reads
/// labels and keys instead).
template <class T, class R>
void BindStringQuery(Operations& ops, std::string_view name, R (T::*method)(std::string) const) {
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

void RegisterTutorialStepsOperations(Operations& ops) {
    using U = UniversalTutorial2D;
    ops.Bind("StartTutorial", &U::StartTutorial);
    ops.Bind("RestartTutorial", &U::RestartTutorial);
    ops.Bind("OnTalkingFormPressed", &U::OnTalkingFormPressed);
    ops.Bind("SkipToLastText", &U::SkipToLastText);
    ops.Bind("CompleteCurrentStep", &U::CompleteCurrentStep);
    ops.Bind("CompleteStepById", &U::CompleteStepById);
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
        if (!Operations::CountArgs(args, 0, 0, given, error)) return false;
        (void)(static_cast<T&>(c).*method)();
        return true;
    });
}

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

}  // namespace

void RegisterTutorialOperations(Operations& ops) {
    RegisterTutorialStepsOperations(ops);
    RegisterApproachDetectorOperations(ops);
}

}  // namespace farm
