#pragma once
// The tutorial on the engine test host: a talking form with its label on a canvas, the two act
// panels, the arrow with its distance and caption labels, a player and targets, and the wheat
// plots component the start setup reads (asleep on an inactive object: only its plot count and
// key are read). Restarts keep the data folder.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/game_settings_ui.h"
#include "engine_fixture.h"
#include "farm/wheat_plots_system.h"
#include "platform/storage.h"
#include "platform/ui.h"
#include "tutorial/tutorial_progress_sink.h"
#include "tutorial/universal_tutorial_2d.h"

namespace farm::test {

using Tutorial = UniversalTutorial2D;
using Step = UniversalTutorial2D::TutorialStep;
using Lang = GameSettingsUI::GameLanguage;

/// Keeps every report as one line: "started", "completed", "stage 2", "checkpoint id order".
class RecordingSink final : public TutorialProgressSink {
  public:
    void TutorialStarted() override { lines.push_back("started"); }
    void TutorialCompleted() override { lines.push_back("completed"); }
    void TutorialStageReached(int stage) override {
        lines.push_back("stage " + std::to_string(stage));
    }
    void ReachCheckpoint(const std::string& id, int order, const std::string& group) override {
        lines.push_back(id + " " + std::to_string(order) +
                        (group == "tutorial" ? "" : " " + group));
    }
    std::vector<std::string> lines;
};

inline Tutorial::LocalizedText Page(std::string en, std::string es = "", std::string pt = "") {
    return {std::move(en), std::move(es), std::move(pt)};
}

/// A step of pages that completes as soon as its pages are done.
inline Step PagesStep(std::string id, std::vector<Tutorial::LocalizedText> pages) {
    Step step;
    step.stepId = std::move(id);
    step.texts = std::move(pages);
    step.waitForExternalEvent = false;
    return step;
}

/// A step with no page that waits for an outside call.
inline Step WaitingStep(std::string id) {
    Step step;
    step.stepId = std::move(id);
    return step;
}

class TutorialTest : public EngineTest {
  protected:
    static constexpr int kPlots = 8;

    /// The scene's tutorial before it wakes: steps and settings are set here.
    std::function<void(Tutorial&)> configure = [](Tutorial&) {};
    int plotCount = kPlots;
    bool withPlots = true;
    bool withActs = false;
    /// Reports go to `sink`; off, they go to whatever analytics facade the engine has.
    bool recordReports = true;
    /// Runs on the new engine before the scene loads (the services, for instance).
    std::function<void(Engine&)> beforeScene = [](Engine&) {};

    /// A new run on the same data folder; the tutorial wakes and runs its first frame.
    void Launch() {
        Start();
        if (language) engine().prefs().SetInt(GameSettingsUI::KeyLang, static_cast<int>(*language));
        sink = std::make_shared<RecordingSink>();
        if (recordReports) engine().registry().Get<TutorialProgressSink::Slot>().sink = sink;
        beforeScene(engine());
        engine().RegisterScene("Test", [this](Engine& e) { Build(e); });
        engine().LoadScene("Test");
        Frames(1);
    }

    void Build(Engine& e) {
        GameObject& canvasObject = e.CreateObject("Canvas");
        canvasObject.AddComponent<Canvas>();
        canvasObject.AddComponent<RectTransform>().Fill();
        GameObject& form = e.CreateObject("TalkingForm", &canvasObject);
        form.AddComponent<RectTransform>();
        GameObject& label = e.CreateObject("Text", &form);
        label.AddComponent<RectTransform>();
        Text& text = label.AddComponent<Text>();
        GameObject& arrow = e.CreateObject("Arrow", &canvasObject);
        arrow.AddComponent<RectTransform>();
        GameObject& arrowPicture = e.CreateObject("Image", &arrow);
        arrowPicture.AddComponent<RectTransform>();
        Image& arrowImage = arrowPicture.AddComponent<Image>();
        GameObject& distance = e.CreateObject("Distance", &arrow);
        distance.AddComponent<RectTransform>();
        Text& distanceText = distance.AddComponent<Text>();
        GameObject& caption = e.CreateObject("Caption", &canvasObject);
        caption.AddComponent<RectTransform>();
        Text& captionText = caption.AddComponent<Text>();

        GameObject& playerObject = e.CreateObject("Player");
        targets.clear();
        for (const char* name : {"TargetA", "TargetB"}) targets.push_back(&e.CreateObject(name));
        targets[1]->SetLocalPosition({10, 0, 0});

        GameObject& plotsObject = e.CreateObject("Plots");
        plotsObject.SetActive(false);
        auto& plots = plotsObject.AddComponent<WheatPlotsSystem>();
        plots.plots.resize(static_cast<size_t>(plotCount));

        GameObject& tutorialObject = e.CreateObject("Tutorial");
        Tutorial& t = tutorialObject.AddComponent<Tutorial>();
        t.talkingForm = &form;
        t.talkingText = &text;
        t.arrowContainer = &arrow;
        t.arrowImage = &arrowImage;
        t.distanceText = &distanceText;
        t.targetLabelText = &captionText;
        t.player = &playerObject;
        if (withPlots) t.wheatPlotsSystem = &plots;
        if (withActs) {
            t.tutorialAct1 = &e.CreateObject("Act1", &canvasObject);
            t.tutorialAct2 = &e.CreateObject("Act2", &canvasObject);
        }
        configure(t);
    }

    Tutorial& tutorial() { return *engine().FindFirst<Tutorial>(true); }
    Text& label() { return *engine().Find("Canvas/TalkingForm/Text")->GetComponent<Text>(); }
    bool FormShown() { return engine().Find("Canvas/TalkingForm")->activeSelf(); }
    bool ArrowShown() { return engine().Find("Canvas/Arrow")->activeSelf(); }
    std::string DistanceLabel() {
        return engine().Find("Canvas/Arrow/Distance")->GetComponent<Text>()->text;
    }
    GameObject& player() { return *engine().Find("Player"); }
    PreferenceStore& prefs() { return engine().prefs(); }
    /// The page as far as it has been typed.
    std::string Visible() {
        const Text& t = label();
        return t.text.substr(
            0, static_cast<size_t>(std::max(
                   0, std::min<int>(t.maxVisibleCharacters, static_cast<int>(t.text.size())))));
    }
    /// Frames until the page is typed out (at most `limit`).
    void TypeOut(int limit = 600) {
        for (int i = 0; i < limit && tutorial().isTyping(); ++i) Frames(1);
    }
    void ChangeLanguage(Lang lang) {
        prefs().SetInt(GameSettingsUI::KeyLang, static_cast<int>(lang));
        GameSettingsUI::LanguageChanged(engine()).Raise(lang);
    }
    int Warnings(const std::string& part) {
        int n = 0;
        for (const LogLine& line : engine().log().Lines())
            if (line.level == LogLevel::Warning && line.text.find(part) != std::string::npos) ++n;
        return n;
    }
    std::vector<std::string> StoredIds() {
        Json json;
        if (!TryParseJson(prefs().GetString("UniversalTutorial2D.CompletedSteps"), json)) return {};
        Tutorial::CompletedStepsData data;
        FromJson(json, data);
        std::sort(data.ids.begin(), data.ids.end());
        return data.ids;
    }

    std::optional<Lang> language;
    std::shared_ptr<RecordingSink> sink;
    std::vector<GameObject*> targets;
};

}  // namespace farm::test
