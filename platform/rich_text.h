#pragma once
// Rich text as labels hold it: "<b>Sale</b> <color=#ff0>50%</color>". One parser turns it into
// styled runs of visible text; the typing effect counts their characters and the renderer draws
// them, so both always agree on what is shown.
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

namespace farm {

struct TextStyle {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strikethrough = false;
    bool hasColor = false;  ///< else the label's own colour
    Color color;            ///< <color=#rrggbb[aa]>, <color=red>, <#rgb>
    float alpha = 1;        ///< <alpha=#aa>, multiplies the colour's alpha
    float sizeScale = 1;    ///< <size=N> (label units), <size=N%>, <size=+N>/<size=-N>
    bool operator==(const TextStyle&) const = default;
};

/// Visible text in one style. Line breaks (also <br>) are "\n"; an inline <sprite> is one
/// object-replacement character (U+FFFC) the renderer leaves blank.
struct TextRun {
    std::string text;
    TextStyle style;
    int characters = 0;  ///< code points of `text`
};

/// The styled runs of `source` for a label of `fontSize` units. Tags the label knows are taken
/// out (their effect applied where it has one here); anything else in angle brackets, unclosed
/// brackets and the content of <noparse> show as written. `runs` keeps its capacity.
void ParseRichText(std::string_view source, float fontSize, std::vector<TextRun>& runs);

/// Characters shown in all: what a typing effect counts up to.
int RichTextCharacters(std::string_view source);

/// Keeps at most `maxVisible` characters of `runs` (a typing effect part way).
void CutRuns(std::vector<TextRun>& runs, int maxVisible);

}  // namespace farm
