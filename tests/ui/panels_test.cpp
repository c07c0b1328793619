// Panel groups and the status overlay.
#include <gtest/gtest.h>

#include "platform/operations.h"
#include "tests/engine/engine_fixture.h"
#include "ui/error_ui.h"
#include "ui/panel_switcher.h"

namespace farm::test {
namespace {

// Gives the switcher four objects and two groups. C is missing from allObjects, so it changes only
// through a group that names it, and the null entry stands for an object that is not there.
class PanelSwitcherTest : public EngineTest {
  protected:
    PanelSwitcherTest() {
        for (const char* name : {"A", "B", "C", "Shared"})
            objects[name] = &engine().CreateObject(name);
        switcher = &engine().CreateObject("Switcher").AddComponent<PanelSwitcher>();
        switcher->allObjects = {objects["A"], objects["B"], nullptr, objects["Shared"]};
        // The first list of a group is what it shows and the second is what it hides in addition
        // to allObjects. Shared is in allObjects and in group 0, which makes the order of hiding
        // and showing matter.
        switcher->groups = {{{objects["A"], objects["Shared"]}, {objects["C"]}},
                            {{objects["B"]}, {}}};
    }
    std::string Active() const {
        std::string out;
        // The map iterates in name order, so the result does not depend on creation order. Each
        // name is followed by a space, hence the trailing space in the expected strings.
        for (const auto& [name, o] : objects)
            if (o->activeSelf()) out += name + " ";
        return out;
    }
    std::map<std::string, GameObject*> objects;
    PanelSwitcher* switcher = nullptr;
};

TEST_F(PanelSwitcherTest, AGroupHidesEverythingElseAndShowsItsOwnEvenWhenListedInAll) {
    // Hiding has to come before showing: A, B and Shared go off with allObjects and C with the
    // group's own list, then A and Shared come back on. The reverse order would leave nothing
    // active.
    switcher->ShowGroup(0);
    EXPECT_EQ(Active(), "A Shared ");
    switcher->ShowGroup(1);
    EXPECT_EQ(Active(), "B ");  // C stays as group 0 left it: group 1 does not list it
}

TEST_F(PanelSwitcherTest, IndicesOutsideTheGroupsChangeNothing) {
    // Two groups make 0 and 1 the valid indices, so 2 is the first one past the end. The index
    // must be checked before anything is hidden, since all four objects have to stay active.
    for (int index : {-1, 2, 100}) {
        switcher->ShowGroup(index);
        EXPECT_EQ(Active(), "A B C Shared ") << index;
    }
}

TEST_F(PanelSwitcherTest, HideAllHidesOnlyTheListedObjectsAndSkipsMissingOnes) {
    engine().Destroy(objects["B"]);
    // Drops the destroyed object from the fixture's map so that Active() does not look at it. The
    // switcher's list is left as it was and still has its entry for B.
    objects.erase("B");
    // C stays active because it is not in allObjects.
    switcher->HideAll();
    EXPECT_EQ(Active(), "C ");
}

// Builds complete overlays whose five faces are siblings under one root. Because Check is not the
// parent of the others here, a correct display needs both Check and the wanted face switched on.
class ErrorUITest : public EngineTest {
  protected:
    struct Overlay {
        GameObject* root;
        std::map<std::string, GameObject*> faces;
        Text* text;
        ErrorUI* ui;
    };
    Overlay Build(const std::string& name) {
        Overlay o{};
        o.root = &engine().CreateObject(name);
        o.root->SetActive(false);  // wired first, as a scene builder does, then woken
        for (const char* face : {"Check", "Loading", "Error", "Congratulation", "Update"})
            o.faces[face] = &engine().CreateObject(face, o.root);
        o.text = &o.faces["Error"]->AddComponent<Text>();
        // A leftover text, so that the test of waking can tell an emptied label from one that was
        // never written.
        o.text->text = "old";
        o.ui = &o.root->AddComponent<ErrorUI>();
        o.ui->objectCheck = o.faces["Check"];
        o.ui->objectLoading = o.faces["Loading"];
        o.ui->objectError = o.faces["Error"];
        o.ui->objectCongratulation = o.faces["Congratulation"];
        o.ui->objectUpdate = o.faces["Update"];
        o.ui->textError = o.text;
        o.root->SetActive(true);
        return o;
    }
    // Lists the active faces in a fixed order, each with a trailing space. It reads activeSelf, so
    // the result describes the faces themselves whether or not the root is active.
    static std::string Shown(const Overlay& o) {
        std::string out;
        for (const char* face : {"Check", "Loading", "Error", "Congratulation", "Update"})
            if (o.faces.at(face)->activeSelf()) out += std::string(face) + " ";
        return out;
    }
};

TEST_F(ErrorUITest, BecomingTheInstanceHidesEveryFaceAndEmptiesTheText) {
    Overlay o = Build("Overlay");
    EXPECT_EQ(ErrorUI::Instance(engine()), o.ui);
    EXPECT_EQ(Shown(o), "");
    EXPECT_EQ(o.text->text, "");
}

TEST_F(ErrorUITest, EachShowLeavesTheRootAndExactlyItsOwnFace) {
    Overlay o = Build("Overlay");
    struct Case {
        std::function<void()> show;
        std::string expected;
    };
    // The cases run on one overlay, so each starts with the previous face still showing and must
    // put it away. Loading comes again at the end to cover the way back from Update.
    const Case cases[] = {
        {[&] { o.ui->ShowLoading(); }, "Check Loading "},
        {[&] { o.ui->ShowError("No network"); }, "Check Error "},
        {[&] { o.ui->ShowCongratulation(); }, "Check Congratulation "},
        {[&] { o.ui->ShowUpdate(); }, "Check Update "},
        {[&] { o.ui->ShowLoading(); }, "Check Loading "},
    };
    for (const Case& c : cases) {
        c.show();
        EXPECT_EQ(Shown(o), c.expected);
    }
    EXPECT_EQ(o.text->text, "");  // the error text went with its face
}

TEST_F(ErrorUITest, ShowErrorSetsTheMessageAndHideNotifiesAfterHidingAll) {
    Overlay o = Build("Overlay");
    // Stays in place if the event is never raised, which keeps that failure apart from an overlay
    // that was not cleared yet.
    std::string seenAtHide = "not raised";
    o.ui->OnHidden.Add([&] { seenAtHide = Shown(o) + "|" + o.text->text; });
    o.ui->ShowError("Server down");
    EXPECT_EQ(o.text->text, "Server down");
    o.ui->HideCheckAndReset();
    // The part before the bar lists the visible faces and the part after it is the error text.
    // Both being empty shows that the hiding and the clearing were finished before the handlers
    // ran.
    EXPECT_EQ(seenAtHide, "|");
}

TEST_F(ErrorUITest, AnOperationWithoutMessageShowsAnEmptyErrorText) {
    const Operations& ops = engine().Get<Operations>();
    Overlay o = Build("Overlay");
    // Puts a text in the label first, so the empty result below has to come from the operation and
    // not from the waking overlay.
    o.ui->ShowError("first");
    std::string error;
    // The operation is looked up by name and called with JSON arguments. An empty array leaves the
    // message out, which shows the error face with an empty text instead of failing.
    ASSERT_TRUE(ops.Find("ErrorUI.ShowError")->fn(*o.ui, Json::array(), error)) << error;
    EXPECT_EQ(o.text->text, "");
    EXPECT_EQ(Shown(o), "Check Error ");
    ASSERT_TRUE(ops.Find("ErrorUI.ShowError")->fn(*o.ui, Json::array({"Lost"}), error));
    EXPECT_EQ(o.text->text, "Lost");
}

TEST_F(ErrorUITest, ASecondOverlayWarnsDeactivatesItselfAndStaysOutOfTheWay) {
    Overlay first = Build("First");
    Overlay second = Build("Second");
    EXPECT_TRUE(engine().log().Contains(LogLevel::Warning,
                                        "[ErrorUI] Второй инстанс обнаружен. Отключаю объект."));
    EXPECT_FALSE(second.root->activeSelf());
    EXPECT_FALSE(second.root->IsDestroyed());
    EXPECT_EQ(ErrorUI::Instance(engine()), first.ui);
    engine().Destroy(first.root);
    // The second overlay switched itself off for good: when the first is destroyed it does not
    // move up to be the instance.
    EXPECT_EQ(ErrorUI::Instance(engine()), nullptr);
}

TEST_F(ErrorUITest, MissingFacesAreSkipped) {
    GameObject& root = engine().CreateObject("Bare");
    // No face and no text is assigned, so each show and the hide run with every reference missing.
    // The count of 1 also shows that the show calls do not raise OnHidden.
    ErrorUI& ui = root.AddComponent<ErrorUI>();
    int hidden = 0;
    ui.OnHidden.Add([&] { ++hidden; });
    ui.ShowError("x");
    ui.ShowUpdate();
    ui.HideCheckAndReset();
    EXPECT_EQ(hidden, 1);
}

}  // namespace
}  // namespace farm::test
