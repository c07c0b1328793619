/*
 * Joins the text of the parsed runs into one string, or counts its code points.
 */
#include "backends/sdl/visible_text.h"

#include <vector>

#include "platform/rich_text.h"

namespace farm {

void VisibleText(std::string_view text, int maxVisible, std::string& out) {
    std::vector<TextRun> runs;
    // The size 1 has no effect here: only the runs' text is used.
    ParseRichText(text, 1, runs);
    CutRuns(runs, maxVisible);
    out.clear();
    for (const TextRun& run : runs) out += run.text;
}

int VisibleLength(std::string_view text) {
    return RichTextCharacters(text);
}

}  // namespace farm
