#include <cmath>
#include <functional>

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

// World values are kept between reads; every way game code changes a transform must show in the
// next read, with no call to say so.
TEST_F(EngineTest, KeptWorldValuesFollowEveryWriteToTheObjectOrItsParents) {
    auto& root = engine().CreateObject("Root");
    auto& mid = engine().CreateObject("Mid", &root);
    auto& leaf = engine().CreateObject("Leaf", &mid);
    auto& other = engine().CreateObject("Other");
    mid.localPosition = {1, 0, 0};
    leaf.localPosition = {1, 0, 0};
    // What the world values must be, worked out from the local values alone.
    auto expected = [&](const GameObject& o, Vec3& at, float& turn, Vec3& scale) {
        at = o.localPosition;
        Quat r = o.localRotation;
        scale = o.localScale;
        for (const GameObject* p = o.parent(); p; p = p->parent()) {
            at = p->localRotation.Rotate(at.Scale(p->localScale)) + p->localPosition;
            r = p->localRotation * r;
            scale = p->localScale.Scale(scale);
        }
        turn = r.EulerZ();
    };
    const struct {
        const char* name;
        std::function<void()> write;
    } writes[] = {
        {"leaf moved", [&] { leaf.localPosition.y = 2; }},
        {"middle moved",
         [&] {
             mid.localPosition = {3, 1, 0};
         }},
        {"root turned", [&] { root.localRotation = Quat::FromEulerZ(90); }},
        {"root scaled",
         [&] {
             root.localScale = {2, 3, 1};
         }},
        {"middle turned and scaled",
         [&] {
             mid.localRotation = Quat::FromEulerZ(-30);
             mid.localScale.x = 0.5f;
         }},
        {"leaf moved to another parent", [&] { leaf.SetParent(&other, false); }},
        {"new parent moved",
         [&] {
             other.localPosition = {-4, 0, 0};
         }},
        {"leaf back under the middle", [&] { leaf.SetParent(&mid, false); }},
        {"world position set",
         [&] {
             leaf.SetPosition({5, 5, 0});
         }},
        {"world rotation set", [&] { leaf.SetRotation(Quat::FromEulerZ(10)); }},
    };
    uint64_t version = leaf.world().version;
    for (const auto& w : writes) {
        w.write();
        Vec3 at, scale;
        float turn;
        expected(leaf, at, turn, scale);
        const GameObject::WorldPose& pose = leaf.world();
        EXPECT_NEAR(pose.position.x, at.x, 1e-4) << w.name;
        EXPECT_NEAR(pose.position.y, at.y, 1e-4) << w.name;
        EXPECT_NEAR(pose.eulerZ, turn, 1e-3) << w.name;
        EXPECT_NEAR(leaf.rotation().EulerZ(), turn, 1e-3) << w.name;
        EXPECT_NEAR(pose.scale.x, scale.x, 1e-5) << w.name;
        EXPECT_NEAR(leaf.lossyScale().y, scale.y, 1e-5) << w.name;
        EXPECT_NE(pose.version, version) << w.name << ": worked out again";
        version = pose.version;
        EXPECT_EQ(leaf.world().version, version) << w.name << ": kept while nothing changes";
    }
    other.localPosition = {9, 9, 0};  // not above the leaf any more
    EXPECT_EQ(leaf.world().version, version);
}

TEST_F(EngineTest, ANotANumberPositionReadsBackAndRecovers) {
    auto& parent = engine().CreateObject("Parent");
    auto& child = engine().CreateObject("Child", &parent);
    parent.localPosition.x = std::nanf("");
    EXPECT_TRUE(std::isnan(child.position().x));
    EXPECT_TRUE(std::isnan(child.position().x)) << "read again";
    parent.localPosition.x = 1;
    EXPECT_FLOAT_EQ(child.position().x, 1);
}

}  // namespace
}  // namespace farm::test
