// Steps that act on the game as a player or a wired button would: operations by name, taps on
// buttons, typing, held keys and the joystick, raw pointer events.
#include <algorithm>
#include <cstdio>

#include "app/scenario_session.h"
#include "app/scenario_steps.h"
#include "app/screen_point.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/operations.h"
#include "platform/ui.h"

namespace farm {

namespace {

// The finger that "click" uses and that a "pointer" step falls back on without an "id". A pointer
// step left down on it therefore shares its finger with a later click.
constexpr int kTapFinger = 0;

// Expects an array that CheckPoint has accepted; it does no checking itself.
Vec2 PointOf(const Json& at) {
    return {at[0].get<float>(), at[1].get<float>()};
}

// --- call ---

bool CheckCall(const Json& step, std::string& error) {
    if (!CheckString(step, "call", error)) return false;
    const std::string& name = step["call"].get_ref<const std::string&>();
    // Just the dot is required at this stage. Whether the operation exists depends on what has
    // joined the game, so RunCall finds that out.
    if (name.find('.') == std::string::npos) {
        error = "\"call\" wants \"Type.Operation\"";
        return false;
    }
    if (step.contains("args") && !step["args"].is_array()) {
        error = "\"args\" wants an array";
        return false;
    }
    if (step.contains("result") && !CheckString(step, "result", error)) return false;
    return !step.contains("object") || CheckString(step, "object", error);
}

// Resolves the operation, then the component to run it on, then runs it and keeps the result if
// the step names one. Each failed lookup aborts with its own message before anything in the game
// is called.
StepResult RunCall(ScenarioSession& s, const Json& step) {
    if (!s.running()) return GameHasQuit();
    const std::string& name = step["call"].get_ref<const std::string&>();
    Operations& operations = s.engine()->Get<Operations>();
    const Operations::Entry* op = operations.Find(name);
    if (!op) {
        // The prefix keeps its dot: "Shop.Buy" gives "Shop.", which matches "Shop.Sell" but not
        // "ShopWindow.Open".
        std::string type = name.substr(0, name.find('.') + 1), known;
        for (const std::string& n : operations.Names())
            if (n.starts_with(type)) known += (known.empty() ? "" : ", ") + n;
        // Operations are declared when their type first joins the game, so none known for the
        // type means it was never added (or is misspelt).
        std::string hint;
        if (!known.empty())
            hint = " (known: " + known + ")";
        else if (!type.empty())
            hint = " (no " + type.substr(0, type.size() - 1) + " in the game so far)";
        return StepResult::Abort("no operation " + JsonQuoted(name) + hint);
    }
    Component* target = nullptr;
    // With "object" the component has to be on that very object; without it, the operation's own
    // lookup picks the first one in the scene.
    if (step.contains("object")) {
        const std::string& path = step["object"].get_ref<const std::string&>();
        GameObject* o = s.engine()->Find(path);
        if (!o) return StepResult::Abort("no object at " + JsonQuoted(path));
        target = op->on(*o);
        if (!target) return StepResult::Abort("no " + op->typeName + " on " + JsonQuoted(path));
    } else {
        target = op->first(*s.engine());
        if (!target) return StepResult::Abort("no " + op->typeName + " in the scene");
    }
    std::string error;
    // A step without "args" passes an empty array, so an operation always receives an array.
    Json args = step.value("args", Json::array());
    Json result;
    if (!Operations::Run(*op, *target, args, result, error))
        return StepResult::Abort(name + ": " + error);
    if (step.contains("result"))
        s.SetResult(step["result"].get_ref<const std::string&>(), std::move(result));
    return StepResult::Pass();
}

// --- click and type ---

/// Why a player could not press the control at `o`, or empty when it can be pressed.
std::string Unpressable(const GameObject& o, const Component& control, bool interactable) {
    if (!o.activeInHierarchy()) return "inactive in the hierarchy";
    if (!control.enabled()) return "its " + std::string(control.typeName()) + " is disabled";
    if (!interactable) return "not interactable";
    // The walk starts at the object itself and goes up to the root, because a CanvasGroup on any
    // ancestor can block the control. Disabled groups are skipped, and the nearest blocking one is
    // named.
    for (const GameObject* p = &o; p; p = p->parent())
        if (const CanvasGroup* g = p->GetComponent<CanvasGroup>(); g && g->enabled()) {
            if (!g->interactable) return "not interactable (CanvasGroup on " + p->Path() + ")";
            if (!g->blocksRaycasts) return "not hit by taps (CanvasGroup on " + p->Path() + ")";
        }
    return {};
}

StepResult RunClick(ScenarioSession& s, const Json& step) {
    if (!s.running()) return GameHasQuit();
    const std::string& path = step["click"].get_ref<const std::string&>();
    GameObject* o = s.engine()->Find(path);
    if (!o) return StepResult::Abort("no object at " + JsonQuoted(path));
    Button* button = o->GetComponent<Button>();
    if (!button) return StepResult::Abort("no Button on " + JsonQuoted(path));
    // Checked before the tap so that the message gives the cause; a tap on a disabled button would
    // merely report that no click arrived.
    if (std::string why = Unpressable(*o, *button, button->interactable); !why.empty())
        return StepResult::Abort("the button " + JsonQuoted(path) + " is " + why);
    Vec2 at;
    std::string error;
    if (!ScreenPointOf(*o, at, error)) return StepResult::Abort(error);

    // A real tap through the UI: down, a frame, up, a frame. The click must reach this button.
    int clicks = 0;
    // The handler writes to a local by reference, so the subscription must not outlive this
    // function. `clicks` is declared first and is therefore destroyed after `seen`.
    Subscription seen = button->onClick.Subscribe([&clicks] { ++clicks; });
    Input& input = s.engine()->Get<Input>();
    input.PointerDown(kTapFinger, at);
    // The press gets a frame of its own, so the UI handles down and up in separate frames. The
    // game may quit during that frame, hence the running() test before the release.
    s.RunFrames(1);
    if (s.running()) input.PointerUp(kTapFinger, at);
    s.RunFrames(1);
    // Counted clicks decide, not whether the game still runs, so a button that quits the game
    // passes. `o` and `button` are not used after the frames, as the click may have destroyed
    // them.
    if (clicks > 0) return StepResult::Pass();
    char where[64];
    std::snprintf(where, sizeof where, "(%.1f, %.1f)", at.x, at.y);
    return StepResult::Abort("a tap at " + std::string(where) + " did not click " +
                             JsonQuoted(path) + " (is something above it taking the press?)");
}

bool CheckType(const Json& step, std::string& error) {
    return CheckString(step, "type", error) && CheckString(step, "text", error);
}

StepResult RunType(ScenarioSession& s, const Json& step) {
    if (!s.running()) return GameHasQuit();
    const std::string& path = step["type"].get_ref<const std::string&>();
    GameObject* o = s.engine()->Find(path);
    if (!o) return StepResult::Abort("no object at " + JsonQuoted(path));
    InputField* field = o->GetComponent<InputField>();
    if (!field) return StepResult::Abort("no InputField on " + JsonQuoted(path));
    if (std::string why = Unpressable(*o, *field, field->interactable); !why.empty())
        return StepResult::Abort("the input field " + JsonQuoted(path) + " is " + why);
    // Sets the text directly, with no tap or key events sent from here, and runs no frame.
    field->SetText(step["text"].get<std::string>());
    return StepResult::Pass();
}

// --- keys and pointers ---

bool CheckKey(const Json& step, std::string& error) {
    // Any name that is not empty passes; whether the game listens for it is not checked.
    if (!CheckString(step, "key", error)) return false;
    if (step["key"].get_ref<const std::string&>().empty()) {
        error = "\"key\" wants a key name such as \"Right\"";
        return false;
    }
    return CheckDuration(step, error);
}

StepResult RunKey(ScenarioSession& s, const Json& step) {
    if (!s.running()) return GameHasQuit();
    const std::string& key = step["key"].get_ref<const std::string&>();
    // The key goes down before the frames run, so the first of them already sees it held. Quitting
    // during the hold still counts as a pass.
    s.engine()->Get<Input>().SetKey(key, true);
    s.RunFrames(DurationFrames(step));
    // Let go; the release shows in the next frame a later step runs.
    if (s.running()) s.engine()->Get<Input>().SetKey(key, false);
    return StepResult::Pass();
}

// {"pad": [x, y], "seconds": S}: a game controller, connected from now on, holds its stick
// there (y up) while the frames run, then lets go. Its buttons are the keys "Pad A", "Pad B".
bool CheckPad(const Json& step, std::string& error) {
    if (!CheckPoint(step, "pad", error)) return false;
    // Each axis is tested alone, so the corner [1, 1] is accepted although its length is about
    // 1.41.
    for (const Json& v : step["pad"])
        if (v.get<double>() < -1 || v.get<double>() > 1) {
            error = "\"pad\" wants a stick position from -1 to 1 on each axis";
            return false;
        }
    return CheckDuration(step, error);
}

StepResult RunPad(ScenarioSession& s, const Json& step) {
    if (!s.running()) return GameHasQuit();
    Input& input = s.engine()->Get<Input>();
    // Raises the count to at least one and never lowers it: 0 becomes 1, 2 stays 2. It is not put
    // back afterwards, so the controller stays connected for later steps.
    input.SetControllerCount(std::max(1, input.controllerCount()));
    input.SetPadStick(PointOf(step["pad"]));
    s.RunFrames(DurationFrames(step));
    // An empty point centres the stick again; without it the push would carry on into later steps.
    if (s.running()) input.SetPadStick({});
    return StepResult::Pass();
}

bool CheckPointer(const Json& step, std::string& error) {
    const Json& phase = step["pointer"];
    // A value that is not a string differs from all three words, so this also assures RunPointer
    // that the phase is a string.
    if (phase != "down" && phase != "move" && phase != "up") {
        error = "\"pointer\" wants \"down\", \"move\" or \"up\"";
        return false;
    }
    // True when both or neither are given; the tap needs exactly one source for its point.
    if (step.contains("at") == step.contains("on")) {
        error = "a pointer step wants \"at\": [x, y] or \"on\": \"path\"";
        return false;
    }
    if (step.contains("at") ? !CheckPoint(step, "at", error) : !CheckString(step, "on", error))
        return false;
    if (step.contains("id") && (!step["id"].is_number_integer() || step["id"].get<int64_t>() < -1 ||
                                step["id"].get<int64_t>() > 63)) {
        error = "\"id\" wants a finger id from 0 to 63, or -1 for the mouse";
        return false;
    }
    return true;
}

// Sends one raw event and runs no frame. A script that wants the game to see down, move and up in
// turn has to run frames between the steps.
StepResult RunPointer(ScenarioSession& s, const Json& step) {
    if (!s.running()) return GameHasQuit();
    Vec2 at;
    if (step.contains("at")) {
        at = PointOf(step["at"]);
    } else {
        const std::string& path = step["on"].get_ref<const std::string&>();
        GameObject* o = s.engine()->Find(path);
        if (!o) return StepResult::Abort("no object at " + JsonQuoted(path));
        std::string error;
        // The point is worked out when the step runs, so "on" follows an object that has moved
        // since an earlier pointer step.
        if (!ScreenPointOf(*o, at, error)) return StepResult::Abort(error);
    }
    int id = step.value("id", kTapFinger);
    Input& input = s.engine()->Get<Input>();
    // CheckPointer limits the phase to three words, which is why the last branch can take "up" for
    // granted.
    const std::string& phase = step["pointer"].get_ref<const std::string&>();
    if (phase == "down")
        input.PointerDown(id, at);
    else if (phase == "move")
        input.PointerMove(id, at);
    else
        input.PointerUp(id, at);
    return StepResult::Pass();
}

}  // namespace

// Each row gives the step's key, the further fields it reads, its check and its run function. A
// field newly read by a step has to be added to its row as well.
void AddInputSteps(std::vector<StepDef>& table) {
    table.push_back({"call", {"args", "object", "result"}, CheckCall, RunCall});
    table.push_back(
        {"click",
         {},
         [](const Json& step, std::string& error) { return CheckString(step, "click", error); },
         RunClick});
    table.push_back({"type", {"text"}, CheckType, RunType});
    table.push_back({"key", {"seconds", "frames"}, CheckKey, RunKey});
    table.push_back({"pointer", {"at", "on", "id"}, CheckPointer, RunPointer});
    table.push_back({"pad", {"seconds", "frames"}, CheckPad, RunPad});
    AddJoystickStep(table);
}

}  // namespace farm
