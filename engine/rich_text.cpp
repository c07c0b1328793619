/*
 * Turns a label's marked-up source into styled runs, counts the characters it shows and cuts the
 * runs to a visible length. Parsing and counting go through the same walk over the source, so they
 * agree on what is a tag and what is a character. For the parser, each tag changes a set of style
 * stacks, and each shown code point is appended under the style in force at that moment. Runs hold
 * UTF-8 bytes but count code points, and the cut relies on that count. The caller owns the runs,
 * and nothing else is kept between calls.
 */
#include "platform/rich_text.h"

#include <algorithm>
#include <cstdlib>

#include "engine/utf8.h"

namespace farm {

namespace {

// Tags a label takes out of its text; anything else in angle brackets is shown as written.
constexpr std::string_view kTags[] = {
    "b",           "i",        "u",           "s",         "color",     "size",
    "alpha",       "mark",     "sup",         "sub",       "font",      "material",
    "align",       "voffset",  "cspace",      "mspace",    "indent",    "line-height",
    "line-indent", "link",     "lowercase",   "uppercase", "smallcaps", "allcaps",
    "nobr",        "noparse",  "style",       "width",     "rotate",    "pos",
    "margin",      "gradient", "font-weight", "space",     "br",        "sprite"};

constexpr std::string_view kObjectReplacement = "\xEF\xBF\xBC";  // U+FFFC

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only `a` is folded, so `lower` has to be in lower case already, as the names in the tables here
// are.
bool SameAscii(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != lower[i]) return false;
    return true;
}

struct Tag {
    std::string_view name;   // a known name (lower case); empty when the text is no tag
    std::string_view value;  // after '=' (quotes taken off), or the "#rgb" of <#rgb>
    bool closing = false;
    size_t length = 0;  // bytes from '<' to '>' inclusive
};

// The tag starting at the '<' at `at`.
Tag ReadTag(std::string_view s, size_t at) {
    // Looking for either bracket lets a second '<' end the attempt: in "a < b <i>" the first '<'
    // is no tag and is shown, and <i> is still read when the walk reaches it.
    size_t end = s.find_first_of("<>", at + 1);
    if (end == std::string_view::npos || s[end] != '>') return {};
    std::string_view body = s.substr(at + 1, end - at - 1);
    Tag tag;
    tag.length = end - at + 1;
    if (!body.empty() && body[0] == '/') {
        tag.closing = true;
        body.remove_prefix(1);
    }
    // <#f00> is read as <color=#f00>. The '#' stays in the value because ReadColor tells digits
    // from names by it.
    if (!body.empty() && body[0] == '#') {
        tag.name = "color";
        tag.value = body;
        return tag;
    }
    // The name ends at '=' or a space: <size=20> gives "size" with value "20", while whatever
    // follows a space is ignored and the value stays empty.
    size_t cut = body.find_first_of("= ");
    std::string_view name = body.substr(0, cut);
    for (std::string_view known : kTags)
        if (SameAscii(name, known)) {
            tag.name = known;
            if (cut != std::string_view::npos && body[cut] == '=') {
                std::string_view v = body.substr(cut + 1);
                // The length check keeps a lone quote, whose front and back are the same
                // character, from being taken for a pair.
                if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') &&
                    v.back() == v.front())
                    v = v.substr(1, v.size() - 2);
                tag.value = v;
            }
            return tag;
        }
    return {};
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = Lower(c);
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// "#rgb", "#rgba", "#rrggbb", "#rrggbbaa" or a colour name; false for anything else.
bool ReadColor(std::string_view v, Color& out) {
    struct Named {
        std::string_view name;
        Color color;
    };
    static constexpr Named kNames[] = {
        {"black", {0, 0, 0, 1}},     {"white", {1, 1, 1, 1}},
        {"red", {1, 0, 0, 1}},       {"green", {0, 1, 0, 1}},
        {"blue", {0, 0, 1, 1}},      {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.5f, 0, 1}}, {"purple", {0.63f, 0.13f, 0.94f, 1}}};
    if (v.empty()) return false;
    if (v[0] != '#') {
        for (const Named& n : kNames)
            if (SameAscii(v, n.name)) {
                out = n.color;
                return true;
            }
        return false;
    }
    v.remove_prefix(1);
    const bool shortForm = v.size() == 3 || v.size() == 4;
    if (!shortForm && v.size() != 6 && v.size() != 8) return false;
    // Alpha starts at 1 because three or six digits fill only the first three channels.
    float channel[4] = {1, 1, 1, 1};
    const size_t step = shortForm ? 1 : 2;
    for (size_t c = 0; c * step < v.size(); ++c) {
        int hi = HexDigit(v[c * step]);
        // In the short form one digit serves as both halves: "8" reads as 8 * 16 + 8 = 136, the
        // same as "88", or about 0.53.
        int lo = shortForm ? hi : HexDigit(v[c * step + 1]);
        if (hi < 0 || lo < 0) return false;
        channel[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Reached only when every digit was valid, so a false return leaves `out` untouched.
    out = {channel[0], channel[1], channel[2], channel[3]};
    return true;
}

// <size=N>, <size=N%>, <size=+N>, <size=-N> as a factor of the label's size.
bool ReadSize(std::string_view v, float fontSize, float current, float& out) {
    if (v.empty()) return false;
    std::string number(v);
    bool percent = !number.empty() && number.back() == '%';
    if (percent) number.pop_back();
    if (number.size() > 2 && SameAscii(std::string_view(number).substr(number.size() - 2), "em")) {
        number.resize(number.size() - 2);
        percent = true;
        number += "00";  // 1.5em = 150%
    }
    char* end = nullptr;
    float n = std::strtof(number.c_str(), &end);
    // The number must fill the whole string, so "20px" is refused, as is text without a number;
    // the last test is true only for NaN, which strtof accepts as input.
    if (end == number.c_str() || *end != '\0' || !(n == n)) return false;
    // A sign counts only without a percentage. At font size 20 inside a factor of 1.5, "+10" gives
    // 30 + 10 = 40, a factor of 2, whereas "150%" is taken from the label's own size whatever
    // surrounds it.
    const bool relative = v[0] == '+' || v[0] == '-';
    float size = percent ? n / 100 * fontSize : relative ? current * fontSize + n : n;
    // Written as a negation so that NaN is refused along with zero and negative sizes before the
    // division below.
    if (!(fontSize > 0)) return false;
    // Zero and negative results end up at the lower limit: "-30" at font size 20 and factor 1
    // gives -10, which becomes 0.05.
    out = std::clamp(size / fontSize, 0.05f, 20.0f);
    return true;
}

// What the tags opened so far say, one stack per property: closing a tag undoes the latest tag
// of its own kind, whatever was opened after it.
class Styles {
  public:
    explicit Styles(float fontSize) : fontSize_(fontSize) {}
    // Only the top of each stack matters; a property with nothing open keeps the default of
    // TextStyle.
    TextStyle current() const {
        TextStyle s;
        s.bold = bold_ > 0;
        s.italic = italic_ > 0;
        s.underline = underline_ > 0;
        s.strikethrough = strike_ > 0;
        if (!colors_.empty()) {
            s.hasColor = true;
            s.color = colors_.back();
        }
        if (!alphas_.empty()) s.alpha = alphas_.back();
        if (!sizes_.empty()) s.sizeScale = sizes_.back();
        return s;
    }
    /// 'l' lower case, 'u' upper case, 0 as written.
    char caseMode() const { return cases_.empty() ? 0 : cases_.back(); }

    // An opening tag whose value cannot be read pushes nothing, though the walk has already taken
    // it out of the text.
    void Apply(const Tag& tag) {
        const std::string_view n = tag.name;
        if (n == "b") return Count(bold_, tag.closing);
        if (n == "i") return Count(italic_, tag.closing);
        if (n == "u") return Count(underline_, tag.closing);
        if (n == "s") return Count(strike_, tag.closing);
        if (n == "color") {
            Color c;
            if (tag.closing)
                Pop(colors_);
            else if (ReadColor(tag.value, c))
                colors_.push_back(c);
        } else if (n == "alpha") {
            // The two digits are put behind "#ffffff" so that ReadColor checks and converts them:
            // "#80" becomes "#ffffff80", whose alpha is 128 / 255, about 0.5.
            Color c;
            if (tag.closing)
                Pop(alphas_);
            else if (tag.value.size() == 3 && tag.value[0] == '#' &&
                     ReadColor("#ffffff" + std::string(tag.value.substr(1)), c))
                alphas_.push_back(c.a);
        } else if (n == "size") {
            // Goes in as the enclosing factor and comes back as the new one, which is how nested
            // signed sizes add up. ReadSize takes the first by value, so one variable can serve
            // for both.
            float scale = sizes_.empty() ? 1 : sizes_.back();
            if (tag.closing)
                Pop(sizes_);
            else if (ReadSize(tag.value, fontSize_, scale, scale))
                sizes_.push_back(scale);
        } else if (n == "lowercase" || n == "uppercase" || n == "allcaps") {
            // The three names share one stack, so any of their closing tags undoes the latest of
            // them.
            if (tag.closing)
                Pop(cases_);
            else
                cases_.push_back(n == "lowercase" ? 'l' : 'u');
        }
        // Every other known tag is taken out of the text with no effect drawn here.
    }

  private:
    // Nested tags are counted, so <b><b>x</b>y leaves y bold. The floor at 0 keeps a stray </b>
    // from cancelling the next <b>.
    static void Count(int& n, bool closing) { n = closing ? std::max(n - 1, 0) : n + 1; }
    template <class V>
    static void Pop(std::vector<V>& v) {
        if (!v.empty()) v.pop_back();
    }

    float fontSize_;
    int bold_ = 0, italic_ = 0, underline_ = 0, strike_ = 0;
    std::vector<Color> colors_;
    std::vector<float> alphas_, sizes_;
    std::vector<char> cases_;
};

// The one reading of rich text: calls `tag(const Tag&)` for every tag that takes effect (not
// <noparse> itself) and `text(std::string_view codePoint)` for every shown code point, <br> as
// "\n" and <sprite> as U+FFFC.
template <class OnTag, class OnText>
void Walk(std::string_view s, OnTag&& tag, OnText&& text) {
    bool noparse = false;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '<') {
            Tag t = ReadTag(s, i);
            // Inside <noparse> only its closing tag counts; the '<' of any other tag goes on to
            // the code-point branch and is shown.
            bool counts = !noparse || (t.name == "noparse" && t.closing);
            if (!t.name.empty() && counts) {
                if (t.name == "noparse")
                    noparse = !t.closing;
                else if (t.name == "br" && !t.closing)
                    text(std::string_view("\n"));
                else if (t.name == "sprite" && !t.closing)
                    text(kObjectReplacement);
                else
                    tag(static_cast<const Tag&>(t));
                i += t.length;
                continue;
            }
        }
        size_t n = utf8::SequenceLength(s, i);
        text(s.substr(i, n));
        i += n;
    }
}

// The first `used` runs belong to this parse; those behind them are leftovers whose strings are
// overwritten. Text of an unchanged style joins the last run, so "a<b></b>c" makes one run "ac" of
// 2 characters.
void Append(std::vector<TextRun>& runs, size_t& used, const TextStyle& style, std::string_view text,
            int characters) {
    if (used > 0 && runs[used - 1].style == style) {
        runs[used - 1].text.append(text);
        runs[used - 1].characters += characters;
        return;
    }
    if (used == runs.size()) runs.emplace_back();
    TextRun& run = runs[used++];
    run.text.assign(text);
    run.style = style;
    run.characters = characters;
}

}  // namespace

void ParseRichText(std::string_view s, float fontSize, std::vector<TextRun>& runs) {
    // Runs are reused in place so that a label parsed again keeps its memory.
    size_t used = 0;
    Styles styles(fontSize);
    Walk(
        s, [&](const Tag& tag) { styles.Apply(tag); },
        [&](std::string_view cp) {
            char cased = 0;
            // Only single-byte code points change case; longer sequences pass as written. The view
            // on `cased` is good just for this callback, which is enough because Append copies the
            // text.
            if (cp.size() == 1 && styles.caseMode() != 0) {
                char c = cp[0];
                cased = styles.caseMode() == 'l' ? Lower(c)
                        : c >= 'a' && c <= 'z'   ? static_cast<char>(c - 'a' + 'A')
                                                 : c;
                cp = std::string_view(&cased, 1);
            }
            Append(runs, used, styles.current(), cp, 1);
        });
    // Drops what a longer earlier parse left behind; an empty source leaves no runs.
    runs.resize(used);
}

// Equals the sum of `characters` over the runs ParseRichText makes of the same source: "a<br>b"
// gives 3.
int RichTextCharacters(std::string_view source) {
    int count = 0;
    Walk(
        source, [](const Tag&) {}, [&count](std::string_view) { ++count; });
    return count;
}

// Cutting runs of 3 and 4 characters at 5 keeps the first whole, shortens the second to 2 and
// drops the rest. Zero or a negative limit empties the list.
void CutRuns(std::vector<TextRun>& runs, int maxVisible) {
    int left = std::max(maxVisible, 0);
    size_t keep = 0;
    for (; keep < runs.size() && left > 0; ++keep) {
        TextRun& run = runs[keep];
        if (run.characters > left) {
            // The limit is in code points while resize takes bytes, hence the conversion.
            run.text.resize(utf8::PrefixBytes(run.text, static_cast<size_t>(left)));
            run.characters = left;
        }
        left -= run.characters;
    }
    runs.resize(keep);
}

}  // namespace farm
