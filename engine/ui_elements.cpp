#include <cmath>

#include "engine/ui_groups.h"
#include "engine/utf8.h"
#include "platform/ui.h"

namespace farm {

// --- Text ---

namespace {

// Rich-text tags the label understands; anything else in angle brackets is shown as written.
constexpr std::string_view kTags[] = {
    "b",           "i",        "u",           "s",         "color",     "size",
    "alpha",       "mark",     "sup",         "sub",       "font",      "material",
    "align",       "voffset",  "cspace",      "mspace",    "indent",    "line-height",
    "line-indent", "link",     "lowercase",   "uppercase", "smallcaps", "allcaps",
    "nobr",        "noparse",  "style",       "width",     "rotate",    "pos",
    "margin",      "gradient", "font-weight", "space",     "br",        "sprite"};

bool SameAscii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

struct Tag {
    std::string_view name;  // lower-case known name, empty when not a tag
    bool closing = false;
    size_t length = 0;  // bytes from '<' to '>' inclusive
};

// Reads a tag starting at the '<' at `at`.
Tag ReadTag(std::string_view s, size_t at) {
    size_t end = s.find_first_of("<>", at + 1);
    if (end == std::string_view::npos || s[end] != '>') return {};
    std::string_view body = s.substr(at + 1, end - at - 1);
    Tag tag;
    tag.length = end - at + 1;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    if (!body.empty() && body[0] == '#') {  // <#rrggbb> is a colour
        tag.name = "color";
        return tag;
    }
    std::string_view name = body.substr(0, body.find_first_of("= "));
    for (std::string_view known : kTags)
        if (SameAscii(name, known)) {
            tag.name = known;
            return tag;
        }
    return {};
}

}  // namespace

// Line breaks and inline sprites count as one character each, as the typing effect shows them.
int Text::ParsedCharacterCount() const {
    std::string_view s = text;
    int count = 0;
    bool noparse = false;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            Tag tag = ReadTag(s, i);
            bool counts = !noparse || (tag.name == "noparse" && tag.closing);
            if (!tag.name.empty() && counts) {
                if (tag.name == "noparse") noparse = !tag.closing;
                if (!tag.closing && (tag.name == "br" || tag.name == "sprite")) ++count;
                i += tag.length;
                continue;
            }
        }
        ++count;
        i += utf8::SequenceLength(s, i);
    }
    return count;
}

// --- Button ---

void Button::Click() {
    if (!interactable || !isActiveAndEnabled() || !GroupsAllowInteraction(gameObject())) return;
    onClick.Raise();
}

// --- InputField ---

void InputField::SetText(std::string value) {
    if (characterLimit > 0) value.resize(utf8::PrefixBytes(value, characterLimit));
    if (value == text_) return;
    text_ = std::move(value);
    Show();
    onValueChanged.Raise(text_);
}

void InputField::SetTextWithoutNotify(std::string value) {
    if (characterLimit > 0) value.resize(utf8::PrefixBytes(value, characterLimit));
    text_ = std::move(value);
    Show();
}

void InputField::Show() {
    if (Text* shown = textComponent.get()) shown->text = text_;
    if (Text* hint = placeholder.get()) hint->SetEnabled(text_.empty());
}

// --- Scrollbar ---

void Scrollbar::SetValue(float v) {
    if (std::isnan(v)) return;
    v = Clamp01(v);
    if (v == value) return;
    value = v;
    onValueChanged.Raise(value);
}

}  // namespace farm
