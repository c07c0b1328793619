// {"joystick": [x, y], "seconds": S, "object": "optional/path"}: a finger holds the on-screen
// stick at that deflection while frames run, through the same input path as a player's.
#include <cstdio>

#include "app/scenario_session.h"
#include "app/scenario_steps.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/ui.h"

namespace farm {

namespace {

// Apart from the finger that taps buttons, as a player steers with one thumb.
constexpr int kStickFinger = 1;

bool CheckJoystick(const Json& step, std::string& error) {
    if (!CheckPoint(step, "joystick", error)) return false;
    for (const Json& v : step["joystick"])
        if (v.get<double>() < -1 || v.get<double>() > 1) {
            error = "\"joystick\" wants [x, y] with each from -1 to 1";
            return false;
        }
    if (step.contains("object") && !CheckString(step, "object", error)) return false;
    return CheckDuration(step, error);
}

/// The screen point of the pad at deflection `d` (pad radii from its centre), through the
/// pad's corners so that scale and turns count.
Vec2 PadPoint(const RectTransform& pad, Vec2 d) {
    auto c = pad.GetWorldCorners();  // bottom-left, top-left, top-right, bottom-right
    float u = 0.5f + d.x / 2, v = 0.5f + d.y / 2;
    Vec2 bl = c[0].xy(), right = c[3].xy() - bl, up = c[1].xy() - bl;
    return bl + right * u + up * v;
}

StepResult RunJoystick(ScenarioSession& s, const Json& step) {
    if (!s.running()) return GameHasQuit();
    Joystick* stick = nullptr;
    if (step.contains("object")) {
        const std::string& path = step["object"].get_ref<const std::string&>();
        GameObject* o = s.engine()->Find(path);
        if (!o) return StepResult::Abort("no object at " + JsonQuoted(path));
        stick = o->GetComponent<Joystick>();
        if (!stick) return StepResult::Abort("no Joystick on " + JsonQuoted(path));
    } else {
        stick = s.engine()->FindFirst<Joystick>(true);
        if (!stick) return StepResult::Abort("no Joystick in the scene");
    }
    const std::string path = stick->gameObject().Path();
    if (!stick->isActiveAndEnabled())
        return StepResult::Abort("the joystick " + JsonQuoted(path) + " is not active");
    RectTransform* pad = stick->background.get();
    if (!pad) pad = stick->GetComponent<RectTransform>();
    if (!pad)
        return StepResult::Abort("the joystick " + JsonQuoted(path) + " has no pad rectangle");

    int64_t frames = DurationFrames(step);
    if (frames == 0) return StepResult::Pass();
    Vec2 at = PadPoint(*pad, {step["joystick"][0].get<float>(), step["joystick"][1].get<float>()});
    Ref<Joystick> watched(stick);  // the frames may destroy it
    s.engine()->Get<Input>().PointerDown(kStickFinger, at);
    s.RunFrames(1);
    // A press that something above the pad took would steer nothing: say so.
    bool held = watched && watched->pointerId() == kStickFinger;
    s.RunFrames(frames - 1);
    if (s.running()) s.engine()->Get<Input>().PointerUp(kStickFinger, at);
    if (held) return StepResult::Pass();
    char where[64];
    std::snprintf(where, sizeof where, "(%.1f, %.1f)", at.x, at.y);
    return StepResult::Abort("a press at " + std::string(where) + " did not reach the joystick " +
                             JsonQuoted(path) + " (is something above it taking the press?)");
}

}  // namespace

void AddJoystickStep(std::vector<StepDef>& table) {
    table.push_back({"joystick", {"seconds", "frames", "object"}, CheckJoystick, RunJoystick});
}

}  // namespace farm
