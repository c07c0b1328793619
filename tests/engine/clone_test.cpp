// Cloning a template: every handle its components hold that points inside the cloned subtree
// points into the clone; handles to anything else stay as they were.
#include <functional>
#include <vector>

#include "engine_fixture.h"

namespace farm::test {
namespace {

class Label : public Component {
  public:
    static constexpr const char* kTypeName = "Label";
    int shown = 0;
};

class Badge : public Label {};

// Holds handles in every shape a component keeps them.
class Holder : public Component {
  public:
    static constexpr const char* kTypeName = "Holder";
    struct Slot {
        Ref<GameObject> where;
        Ref<Label> label;
    };
    Ref<GameObject> self;
    Ref<GameObject> child;
    Ref<GameObject> outside;
    Ref<Label> label;       // a component on a child
    Ref<Label> ownLabel;    // a component on the cloned root
    Ref<Component> asBase;  // a derived component through a base handle
    Ref<Label> outsideLabel;
    Ref<Label> empty;
    std::vector<Ref<GameObject>> list;
    std::vector<Slot> slots;
    std::function<void()> onShow;  // a callback that captured a handle
    void Show() {
        if (Label* l = label.get()) ++l->shown;
    }
};

class CloneTest : public EngineTest {
  protected:
    // Template: Root (Holder, Label) / A (Label) / A/B (Badge); an Outside object with a Label.
    CloneTest() {
        root_ = &engine().CreateObject("Root");
        a_ = &engine().CreateObject("A", root_);
        b_ = &engine().CreateObject("B", a_);
        outside_ = &engine().CreateObject("Outside");
        holder_ = &root_->AddComponent<Holder>();
        rootLabel_ = &root_->AddComponent<Label>();
        aLabel_ = &a_->AddComponent<Label>();
        badge_ = &b_->AddComponent<Badge>();
        outsideLabel_ = &outside_->AddComponent<Label>();
        Holder& h = *holder_;
        h.self = root_;
        h.child = b_;
        h.outside = outside_;
        h.label = aLabel_;
        h.ownLabel = rootLabel_;
        h.asBase = badge_;
        h.outsideLabel = outsideLabel_;
        h.list = {Ref<GameObject>(a_), Ref<GameObject>(outside_), Ref<GameObject>(b_)};
        h.slots = {{a_, aLabel_}, {outside_, outsideLabel_}};
        Ref<Label> captured = aLabel_;
        h.onShow = [captured] {
            if (Label* l = captured.get()) ++l->shown;
        };
    }
    GameObject *root_, *a_, *b_, *outside_;
    Holder* holder_;
    Label *rootLabel_, *aLabel_, *outsideLabel_;
    Badge* badge_;
};

TEST_F(CloneTest, HandlesIntoTheSubtreePointIntoTheCloneAndOthersStay) {
    GameObject& clone = engine().Instantiate(*root_);
    GameObject* ca = clone.Find("A");
    GameObject* cb = clone.Find("A/B");
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    Holder* h = clone.GetComponent<Holder>();
    ASSERT_NE(h, nullptr);
    ASSERT_NE(h, holder_);
    struct Case {
        const char* field;
        const void* got;
        const void* want;
    };
    const Case cases[] = {
        {"self", h->self.get(), &clone},
        {"child", h->child.get(), cb},
        {"outside", h->outside.get(), outside_},
        {"label", h->label.get(), ca->GetComponent<Label>()},
        {"ownLabel", h->ownLabel.get(), clone.GetComponent<Label>()},
        {"asBase", h->asBase.get(), cb->GetComponent<Badge>()},
        {"outsideLabel", h->outsideLabel.get(), outsideLabel_},
        {"empty", h->empty.get(), nullptr},
        {"list[0]", h->list[0].get(), ca},
        {"list[1]", h->list[1].get(), outside_},
        {"list[2]", h->list[2].get(), cb},
        {"slots[0].where", h->slots[0].where.get(), ca},
        {"slots[0].label", h->slots[0].label.get(), ca->GetComponent<Label>()},
        {"slots[1].where", h->slots[1].where.get(), outside_},
        {"slots[1].label", h->slots[1].label.get(), outsideLabel_},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.field;
    EXPECT_NE(ca->GetComponent<Label>(), aLabel_);
    EXPECT_NE(cb->GetComponent<Badge>(), nullptr);
}

TEST_F(CloneTest, TheTemplateKeepsItsOwnHandles) {
    engine().Instantiate(*root_);
    EXPECT_EQ(holder_->self.get(), root_);
    EXPECT_EQ(holder_->label.get(), aLabel_);
    EXPECT_EQ(holder_->list[0].get(), a_);
    EXPECT_EQ(holder_->slots[0].label.get(), aLabel_);
}

TEST_F(CloneTest, AClonesCallbacksDriveTheClonesOwnComponents) {
    GameObject& clone = engine().Instantiate(*root_);
    Holder* h = clone.GetComponent<Holder>();
    Label* cloneLabel = clone.Find("A")->GetComponent<Label>();
    h->Show();
    h->onShow();
    EXPECT_EQ(cloneLabel->shown, 2);
    EXPECT_EQ(aLabel_->shown, 0) << "the clone drove the template's label";
}

TEST_F(CloneTest, AClonesClonePointsIntoItselfAndACloneOfAChildKeepsThePathAbove) {
    GameObject& first = engine().Instantiate(*root_);
    GameObject& second = engine().Instantiate(first);
    Holder* h = second.GetComponent<Holder>();
    EXPECT_EQ(h->self.get(), &second);
    EXPECT_EQ(h->label.get(), second.Find("A")->GetComponent<Label>());
    // Cloning only A: handles from A's subtree into Root (outside it) stay on Root.
    class Up : public Component {
      public:
        Ref<GameObject> parent;
        Ref<Label> below;
    };
    Up& up = a_->AddComponent<Up>();
    up.parent = root_;
    up.below = badge_;
    GameObject& aClone = engine().Instantiate(*a_);
    Up* cu = aClone.GetComponent<Up>();
    ASSERT_NE(cu, nullptr);
    EXPECT_EQ(cu->parent.get(), root_);
    EXPECT_EQ(cu->below.get(), aClone.Find("B")->GetComponent<Badge>());
}

TEST_F(CloneTest, HandlesMadeAndDroppedAfterACloneAreUntouched) {
    GameObject& clone = engine().Instantiate(*root_);
    // Copies made after the clone point where their source points.
    Ref<Label> copy = holder_->label;
    EXPECT_EQ(copy.get(), aLabel_);
    Ref<Label> later = clone.GetComponent<Holder>()->label;
    EXPECT_EQ(later.get(), clone.Find("A")->GetComponent<Label>());
    // The clone's handles still read as missing once their targets go.
    engine().Destroy(clone.Find("A"));
    EXPECT_FALSE(later);
    EXPECT_EQ(clone.GetComponent<Holder>()->child.get(), nullptr);
}

}  // namespace
}  // namespace farm::test
