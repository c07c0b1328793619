#include "engine_fixture.h"

namespace farm::test {
namespace {

class Marker : public Component {
  public:
    static constexpr const char* kTypeName = "Marker";
    int value = 0;
    int destroyed = 0;
    Ref<GameObject> friendObject;
    void OnDestroy() override { ++destroyed; }
    void RemapReferences(const std::function<GameObject*(const GameObject*)>& map) override {
        friendObject = map(friendObject.get());
    }
};

class Other : public Component {};

TEST_F(EngineTest, ADestroyedObjectReadsAsMissingAfterTheFrame) {
    auto& o = engine().CreateObject("A");
    auto& m = o.AddComponent<Marker>();
    Ref<GameObject> object = &o;
    Ref<Marker> marker = &m;
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override {
            if (auto* v = victim.get()) engine().Destroy(v);
            seenDuringFrame = victim.get() != nullptr;
        }
        bool seenDuringFrame = false;
    };
    auto& k = engine().CreateObject("K").AddComponent<Killer>();
    k.victim = object;
    Frames(1);
    EXPECT_TRUE(k.seenDuringFrame) << "destroy is delayed to the end of the frame";
    EXPECT_FALSE(object);
    EXPECT_FALSE(marker);
    EXPECT_EQ(object.get(), nullptr);
    EXPECT_EQ(engine().Find("A"), nullptr);
}

TEST_F(EngineTest, DestroyingAComponentKeepsItsObject) {
    auto& o = engine().CreateObject("A");
    Ref<Marker> m = &o.AddComponent<Marker>();
    engine().Destroy(m.get());
    EXPECT_FALSE(m);
    EXPECT_EQ(o.GetComponent<Marker>(), nullptr);
    EXPECT_NE(engine().Find("A"), nullptr);
}

TEST_F(EngineTest, FindingComponentsCoversChildrenParentsAndInactiveObjects) {
    auto& root = engine().CreateObject("Root");
    auto& hidden = engine().CreateObject("Hidden", &root);
    auto& leaf = engine().CreateObject("Leaf", &hidden);
    auto& m = leaf.AddComponent<Marker>();
    hidden.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &m);
    EXPECT_EQ(engine().FindFirst<Marker>(), nullptr);
    EXPECT_EQ(engine().FindFirst<Marker>(true), &m);
    root.AddComponent<Other>();
    EXPECT_NE(leaf.GetComponentInParent<Other>(), nullptr);
    EXPECT_EQ(engine().Find("Root/Hidden/Leaf"), &leaf);
    EXPECT_EQ(leaf.Path(), "Root/Hidden/Leaf");
    EXPECT_EQ(engine().Find("Root/Nope"), nullptr);
}

TEST_F(EngineTest, FindFirstPrefersActiveObjects) {
    auto& off = engine().CreateObject("Off");
    auto& inactive = off.AddComponent<Marker>();
    off.SetActive(false);
    auto& active = engine().CreateObject("On").AddComponent<Marker>();
    EXPECT_EQ(engine().FindFirst<Marker>(true), &active);
    engine().Destroy(&active.gameObject());
    EXPECT_EQ(engine().FindFirst<Marker>(true), &inactive);
}

TEST_F(EngineTest, CloningATemplateCopiesSettingsAndRepointsInnerReferences) {
    auto& templ = engine().CreateObject("Template");
    auto& inner = engine().CreateObject("Inner", &templ);
    auto& m = templ.AddComponent<Marker>();
    m.value = 7;
    m.friendObject = &inner;
    templ.localPosition = {1, 2, 0};
    templ.SetActive(false);
    auto& clone = engine().Instantiate(templ);
    clone.SetActive(true);
    auto* cm = clone.GetComponent<Marker>();
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->value, 7);
    EXPECT_EQ(cm->friendObject.get(), clone.Find("Inner"));
    EXPECT_NE(cm->friendObject.get(), &inner);
    EXPECT_EQ(clone.localPosition, (Vec3{1, 2, 0}));
    EXPECT_EQ(m.friendObject.get(), &inner) << "the template is untouched";
}

TEST_F(EngineTest, WorldTransformComposesThroughParents) {
    auto& parent = engine().CreateObject("P");
    parent.localPosition = {10, 0, 0};
    parent.localScale = {2, 2, 1};
    parent.localRotation = Quat::FromEulerZ(90);
    auto& child = engine().CreateObject("C", &parent);
    child.localPosition = {1, 0, 0};
    Vec3 p = child.position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    child.SetPosition({0, 0, 0});
    EXPECT_NEAR(child.position().x, 0, 1e-5);
    EXPECT_NEAR(child.position().y, 0, 1e-5);
    child.SetParent(nullptr);
    EXPECT_NEAR(child.localPosition.x, 0, 1e-5);
    EXPECT_NEAR(child.lossyScale().x, 2, 1e-5) << "world scale kept when reparented";
}

}  // namespace
}  // namespace farm::test
