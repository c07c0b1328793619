/*
 * Turns the frame's input into UI events. BeginFrame first updates held presses through Move and
 * End, then starts new ones with Begin, then passes typed text to the focused field with Type.
 * Begin raycasts the point and stores the handler and button it found in presses_; later events go
 * to that handler wherever the pointer moves. End takes the press over to ended_, which lasts
 * until the next BeginFrame.
 */
#include "engine/ui_events.h"

#include <string>

#include "engine/input_system.h"
#include "engine/ui_groups.h"
#include "engine/ui_walk.h"
#include "engine/utf8.h"
#include "platform/engine.h"

namespace farm {

namespace {

bool FiltersAccept(const GameObject& o, Vec2 screen) {
    for (const auto& c : o.components())
        if (const auto* f = dynamic_cast<const RaycastFilter*>(c.get()))
            if (c->enabled() && !c->IsDestroyed() && !f->IsRaycastLocationValid(screen))
                return false;
    return true;
}

// The first active, enabled pointer handler on the object or its parents.
Component* HandlerFor(const GameObject& hit) {
    for (const GameObject* o = &hit; o; o = o->parent())
        for (const auto& c : o->components())
            if (dynamic_cast<PointerHandler*>(c.get()) && c->isActiveAndEnabled()) return c.get();
    return nullptr;
}

// Checked at the time of the event, since the component may have been disabled or destroyed while
// the press was held.
PointerHandler* Live(const Ref<Component>& ref) {
    Component* c = ref.get();
    return c && c->isActiveAndEnabled() ? dynamic_cast<PointerHandler*>(c) : nullptr;
}

}  // namespace

const Graphic* UiEventSystem::Raycast(Vec2 screen) const {
    const Graphic* hit = nullptr;
    WalkUi(engine_, canvases_, [&](const UiVisit& v) {
        if (!v.graphic->raycastTarget || !v.blocksRaycasts || !v.frame->Contains(screen)) return;
        if (!v.graphic->IsRaycastLocationValid(screen)) return;
        if (!FiltersAccept(v.graphic->gameObject(), screen)) return;
        hit = v.graphic;  // later in drawing order lies on top
    });
    return hit;
}

// Held presses come first: an id that ended and began again this frame is answered by its new
// press.
bool UiEventSystem::IsPressOverUi(int pointerId) const {
    for (const Press& p : presses_)
        if (p.pointerId == pointerId) return p.overUi;
    for (const Ended& e : ended_)
        if (e.pointerId == pointerId) return e.overUi;
    return false;
}

void UiEventSystem::Focus(InputField* field) {
    InputField* old = focused_.get();
    if (old == field) return;
    if (old) old->focused = false;
    focused_ = field;
    if (field) field->focused = true;
}

PointerEventData UiEventSystem::Data(const Press& p, Vec2 delta) {
    return {p.pointerId, p.position, p.pressPosition, delta};
}

void UiEventSystem::BeginFrame(Engine& engine) {
    const Input& input = engine.Get<Input>();
    ended_.clear();
    // Presses held from earlier frames: moved, released, or gone.
    for (size_t i = presses_.size(); i-- > 0;) {
        // The loop runs backwards because End erases entry i, which leaves the lower indices
        // valid.
        int id = presses_[i].pointerId;
        if (id == Input::kMouseId) {
            Move(presses_[i], input.mousePosition());
            // A button that is no longer held ends the press too, even without a release in this
            // frame's input.
            if (input.GetMouseButtonUp(0) || !input.GetMouseButton(0))
                End(i, input.mousePosition(), false);
            continue;
        }
        int t = 0;
        while (t < input.touchCount() && input.GetTouch(t).fingerId != id) ++t;
        if (t == input.touchCount()) {
            End(i, presses_[i].position, true);  // the finger vanished without an end
            continue;
        }
        Touch touch = input.GetTouch(t);
        // Moved first, so a handler gets the last stretch as a drag before the pointer goes up.
        Move(presses_[i], touch.position);
        if (touch.phase == Touch::Ended || touch.phase == Touch::Canceled)
            End(i, touch.position, touch.phase == Touch::Canceled);
    }
    for (int t = 0; t < input.touchCount(); ++t)
        if (Touch touch = input.GetTouch(t); touch.phase == Touch::Began)
            Begin(touch.fingerId, touch.position);
    if (input.GetMouseButtonDown(0)) Begin(Input::kMouseId, input.mousePosition());
    Type(input);
}

void UiEventSystem::Begin(int pointerId, Vec2 position) {
    for (size_t i = 0; i < presses_.size(); ++i)
        if (presses_[i].pointerId == pointerId) {
            // An id is held by one press at a time: the old one is cancelled, so it clicks
            // nothing.
            End(i, presses_[i].position, true);
            break;
        }
    Press p;
    p.pointerId = pointerId;
    p.pressPosition = p.position = position;
    const Graphic* hit = Raycast(position);
    InputField* field = nullptr;
    if (hit) {
        const GameObject& o = hit->gameObject();
        p.overUi = true;
        p.handler = HandlerFor(o);
        p.button = o.GetComponentInParent<Button>();
        field = o.GetComponentInParent<InputField>();
        if (field && !(field->interactable && field->isActiveAndEnabled() &&
                       GroupsAllowInteraction(field->gameObject())))
            field = nullptr;
    }
    // A press on anything but a usable field clears the focus.
    Focus(field);
    // Listed before the handler is called, so IsPressOverUi already knows the press inside
    // OnPointerDown.
    presses_.push_back(p);
    if (PointerHandler* h = Live(p.handler)) h->OnPointerDown(Data(p, {}));
}

void UiEventSystem::Move(Press& p, Vec2 position) {
    if (position == p.position) return;
    Vec2 delta = position - p.position;
    p.position = position;
    Press copy = p;  // the handler may not keep a reference into the list
    if (PointerHandler* h = Live(copy.handler)) h->OnDrag(Data(copy, delta));
}

void UiEventSystem::End(size_t index, Vec2 position, bool canceled) {
    // Copied out, as the erase destroys the entry. It joins ended_ before handlers run, so
    // IsPressOverUi still answers for it in OnPointerUp and in the click.
    Press p = presses_[index];
    presses_.erase(presses_.begin() + static_cast<std::ptrdiff_t>(index));
    ended_.push_back({p.pointerId, p.overUi});
    p.position = position;
    if (PointerHandler* h = Live(p.handler)) h->OnPointerUp(Data(p, {}));
    Button* button = p.button.get();
    if (canceled || !button) return;
    // A click needs the release over the same button the press began on.
    const Graphic* hit = Raycast(position);
    // Buttons are compared, not graphics: the release may fall on another graphic of the same
    // button, such as its label.
    if (hit && hit->gameObject().GetComponentInParent<Button>() == button) button->Click();
}

void UiEventSystem::Type(const Input& input) {
    InputField* field = focused_.get();
    if (!field) return;
    if (!field->isActiveAndEnabled() || !field->interactable || input.GetKeyDown("Escape")) {
        Focus(nullptr);
        return;
    }
    std::string_view typed = input.inputString();
    if (typed.empty()) return;
    // Edited as a copy and set once, so the frame's typing raises at most one change: "x" with
    // "ab\b" typed becomes "xa".
    std::string value = field->text();
    bool submit = false;
    for (size_t i = 0; i < typed.size() && !submit;) {
        // A sequence of several bytes is added whole; other control characters, DEL and stray high
        // bytes are skipped, and what follows a line end is dropped.
        size_t n = utf8::SequenceLength(typed, i);
        unsigned char c = static_cast<unsigned char>(typed[i]);
        if (c == '\b')
            value.resize(utf8::LastCodePointStart(value));
        else if (c == '\n' || c == '\r')
            submit = true;
        else if (n > 1 || (c >= 0x20 && c != 0x7F && c < 0x80))
            value.append(typed.substr(i, n));
        i += n;
    }
    field->SetText(std::move(value));
    if (submit) Focus(nullptr);
}

UiEventSystem& InstallUiSystems(Engine& engine) {
    engine.Get<Input>();
    // Added ahead of the UI system, which reads the input this one advances in the same frame.
    engine.AddSystem(std::make_shared<InputSystem>());
    auto ui = std::make_shared<UiEventSystem>(engine);
    engine.registry().Set<UiEvents>(ui);
    return engine.AddSystem(ui);
}

}  // namespace farm
