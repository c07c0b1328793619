/*
 * Covers the lifetime, lookup, cloning and transforms of game objects. References read as missing
 * once their target is destroyed, and a clone's references into its template point at the clone's
 * own children. The transform tests work out world values from local ones by walking up the
 * parents, then compare them with what the engine keeps between reads. A version number on each
 * world pose shows whether it was worked out anew or reused, so both a stale pose and a needless
 * recalculation make a test fail.
 */
#include <cmath>
#include <functional>

#include "engine_fixture.h"

namespace farm::test {
namespace {

// Gives the cloning test one plain value and one object reference, since the first must be copied
// as it is and the second repointed.
class Marker : public Component {
  public:
    static constexpr const char* kTypeName = "Marker";
    int value = 0;
    int destroyed = 0;
    Ref<GameObject> friendObject;
    void OnDestroy() override { ++destroyed; }
};

// A second component type, so that a lookup by type has something different to find on the root.
class Other : public Component {};

TEST_F(EngineTest, ADestroyedObjectReadsAsMissingAfterTheFrame) {
    auto& o = engine().CreateObject("A");
    auto& m = o.AddComponent<Marker>();
    // Taken before the destroy, these references must turn empty by themselves, including the one
    // to the component, which is never destroyed directly.
    Ref<GameObject> object = &o;
    Ref<Marker> marker = &m;
    struct Killer : Component {
        Ref<GameObject> victim;
        void Update() override {
            if (auto* v = victim.get()) engine().Destroy(v);
            // Read after Destroy within the same update: the victim must still be reachable here,
            // and only the end of the frame clears the reference.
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
    // Called outside a frame, so the component is gone as soon as this returns; the checks below
    // run no frame first.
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
    // The leaf's own flag stays on, but an inactive parent makes it inactive in the hierarchy. The
    // plain searches must skip it, and passing true brings it back.
    hidden.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(), nullptr);
    EXPECT_EQ(root.GetComponentInChildren<Marker>(true), &m);
    EXPECT_EQ(engine().FindFirst<Marker>(), nullptr);
    EXPECT_EQ(engine().FindFirst<Marker>(true), &m);
    root.AddComponent<Other>();
    // Climbs two levels, past the inactive middle object, to the component on the root.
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
    // The inactive marker was created first, so plain creation order would return it. Even with
    // inactive objects allowed, an active one wins, and the inactive one serves only when no
    // active one is left.
    EXPECT_EQ(engine().FindFirst<Marker>(true), &active);
    engine().Destroy(&active.gameObject());
    EXPECT_EQ(engine().FindFirst<Marker>(true), &inactive);
}

TEST_F(EngineTest, CloningATemplateCopiesSettingsAndRepointsInnerReferences) {
    auto& templ = engine().CreateObject("Template");
    auto& inner = engine().CreateObject("Inner", &templ);
    auto& m = templ.AddComponent<Marker>();
    m.value = 7;
    // Points inside the template's own tree. The clone must refer to its own "Inner"; a plain copy
    // would leave it tied to the template's child.
    m.friendObject = &inner;
    templ.SetLocalPosition({1, 2, 0});
    templ.SetActive(false);
    auto& clone = engine().Instantiate(templ);
    clone.SetActive(true);
    auto* cm = clone.GetComponent<Marker>();
    ASSERT_NE(cm, nullptr);
    EXPECT_EQ(cm->value, 7);
    EXPECT_EQ(cm->friendObject.get(), clone.Find("Inner"));
    EXPECT_NE(cm->friendObject.get(), &inner);
    EXPECT_EQ(clone.localPosition(), (Vec3{1, 2, 0}));
    EXPECT_EQ(m.friendObject.get(), &inner) << "the template is untouched";
}

TEST_F(EngineTest, WorldTransformComposesThroughParents) {
    auto& parent = engine().CreateObject("P");
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalScale({2, 2, 1});
    parent.SetLocalRotation(Quat::FromEulerZ(90));
    auto& child = engine().CreateObject("C", &parent);
    child.SetLocalPosition({1, 0, 0});
    // Scale comes first, then rotation, then translation: (1, 0, 0) doubles to (2, 0, 0), turns by
    // 90 degrees to (0, 2, 0), and moves by the parent's position to (10, 2, 0).
    Vec3 p = child.position();
    EXPECT_NEAR(p.x, 10, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    // Setting a world position solves back through the parent. The offset (-10, 0, 0) turned back
    // by 90 degrees is (0, 10, 0), and halved gives a local position of (0, 5, 0).
    child.SetPosition({0, 0, 0});
    EXPECT_NEAR(child.position().x, 0, 1e-5);
    EXPECT_NEAR(child.position().y, 0, 1e-5);
    // With no second argument the world values are kept, so the local ones take them over:
    // position 0, and scale 2, which had come from the parent.
    child.SetParent(nullptr);
    EXPECT_NEAR(child.localPosition().x, 0, 1e-5);
    EXPECT_NEAR(child.lossyScale().x, 2, 1e-5) << "world scale kept when reparented";
}

// World values are kept between reads; every way game code changes a transform must show in the
// next read, with no call to say so.
TEST_F(EngineTest, KeptWorldValuesFollowEveryWriteToTheObjectOrItsParents) {
    auto& root = engine().CreateObject("Root");
    auto& mid = engine().CreateObject("Mid", &root);
    auto& leaf = engine().CreateObject("Leaf", &mid);
    auto& other = engine().CreateObject("Other");
    mid.SetLocalPosition({1, 0, 0});
    leaf.SetLocalPosition({1, 0, 0});
    // What the world values must be, worked out from the local values alone.
    auto expected = [&](const GameObject& o, Vec3& at, float& turn, Vec3& scale) {
        at = o.localPosition();
        Quat r = o.localRotation();
        scale = o.localScale();
        // Applies one parent at a time, from the nearest to the root. The order matters: each
        // parent scales, then turns, then shifts what lies below it, and its rotation goes on the
        // left of the product.
        for (const GameObject* p = o.parent(); p; p = p->parent()) {
            at = p->localRotation().Rotate(at.Scale(p->localScale())) + p->localPosition();
            r = p->localRotation() * r;
            scale = p->localScale().Scale(scale);
        }
        turn = r.EulerZ();
    };
    // The writes build on each other, so their order is part of the test. After "middle moved" the
    // leaf is at (4, 3, 0), being (3, 1, 0) plus (1, 2, 0); turning the root by 90 degrees puts it
    // at (-3, 4, 0), and scaling the root by (2, 3, 1) puts it at (-9, 8, 0).
    const struct {
        const char* name;
        std::function<void()> write;
    } writes[] = {
        {"leaf moved",
         [&] {
             leaf.SetLocalPosition({1, 2, 0});
         }},
        {"middle moved",
         [&] {
             mid.SetLocalPosition({3, 1, 0});
         }},
        {"root turned", [&] { root.SetLocalRotation(Quat::FromEulerZ(90)); }},
        {"root scaled",
         [&] {
             root.SetLocalScale({2, 3, 1});
         }},
        {"middle turned and scaled",
         [&] {
             mid.SetLocalRotation(Quat::FromEulerZ(-30));
             mid.SetLocalScale({0.5f, 1, 1});
         }},
        {"leaf moved to another parent", [&] { leaf.SetParent(&other, false); }},
        {"new parent moved",
         [&] {
             other.SetLocalPosition({-4, 0, 0});
         }},
        {"leaf back under the middle", [&] { leaf.SetParent(&mid, false); }},
        {"world position set",
         [&] {
             leaf.SetPosition({5, 5, 0});
         }},
        {"world rotation set", [&] { leaf.SetRotation(Quat::FromEulerZ(10)); }},
    };
    // This first read also makes the engine work out a pose, so the first write has a kept value
    // to make stale.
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
        // Each entry in the table must really change the leaf's pose, or this check fails. A new
        // entry that writes values already in place would not do.
        EXPECT_NE(pose.version, version) << w.name << ": worked out again";
        version = pose.version;
        EXPECT_EQ(leaf.world().version, version) << w.name << ": kept while nothing changes";
    }
    // The leaf spent two writes under this object. Having moved back under the middle one, it must
    // no longer be marked stale by its former parent.
    other.SetLocalPosition({9, 9, 0});  // not above the leaf any more
    EXPECT_EQ(leaf.world().version, version);
}

// A write marks the poses below it stale; reads in between clean only the path they read. Each
// step writes somewhere in the tree, reads one object (leaving the rest as they are), and that
// object must match what its local values and its parents' give.
TEST_F(EngineTest, NoPoseIsStaleAfterWritesAtAnyDepthWithReadsInBetween) {
    // A holds B; B holds C and E; C holds D. F is a separate root. The two branches under B let a
    // step dirty one and read the other.
    auto& a = engine().CreateObject("A");
    auto& b = engine().CreateObject("B", &a);
    auto& c = engine().CreateObject("C", &b);
    auto& d = engine().CreateObject("D", &c);
    auto& e = engine().CreateObject("E", &b);
    auto& f = engine().CreateObject("F");
    // The object's own rotation and scale do not move it, so only its local position and its
    // parents' values take part.
    auto expectedPosition = [](const GameObject& o) {
        Vec3 at = o.localPosition();
        for (const GameObject* p = o.parent(); p; p = p->parent())
            at = p->localRotation().Rotate(at.Scale(p->localScale())) + p->localPosition();
        return at;
    };
    const struct {
        const char* name;
        std::function<void()> write;
        // The one object read after the write. Whatever else the write made stale stays so, and
        // later steps must cope with that.
        GameObject* read;
    } steps[] = {
        {"leaf moved",
         [&] {
             d.SetLocalPosition({1, 0, 0});
         },
         &d},
        {"root moved, middle read",
         [&] {
             a.SetLocalPosition({2, 0, 0});
         },
         &b},
        {"root turned, leaf read", [&] { a.SetLocalRotation(Quat::FromEulerZ(90)); }, &d},
        {"third level scaled, sibling branch read",
         [&] {
             // Only E is read here, so D remains stale until two steps later. By then B has moved
             // too, and D comes to (1, 2, 0): (1, 0, 0) doubles to (2, 0, 0), B's shift gives (2,
             // 1, 0), a quarter turn gives (-1, 2, 0), and A adds (2, 0, 0).
             c.SetLocalScale({2, 2, 1});
         },
         &e},
        {"second level moved, third read",
         [&] {
             b.SetLocalPosition({0, 1, 0});
         },
         &c},
        {"leaf read after the third level's change", [] {}, &d},
        {"root moved twice unread",
         [&] {
             a.SetLocalPosition({5, 0, 0});
             // The second write finds the poses below already stale. It must still count, so that
             // D follows -5 and not 5.
             a.SetLocalPosition({-5, 0, 0});
         },
         &d},
        {"leaf to another root, world kept", [&] { d.SetParent(&f, true); }, &d},
        {"new root moved",
         [&] {
             f.SetLocalPosition({-3, 0, 0});
         },
         &d},
        {"leaf under the sibling branch", [&] { d.SetParent(&e, false); }, &d},
        {"sibling branch mirrored",
         [&] {
             // A negative scale flips x for everything below, which the kept pose has to reproduce
             // along with the turn from A.
             e.SetLocalScale({-1, 1, 1});
         },
         &d},
        {"old branch moved",
         [&] {
             // D now hangs under E, so a write to its former parent must not move it.
             c.SetLocalPosition({7, 7, 0});
         },
         &d},
        {"world position set under a turned parent",
         [&] {
             // A is turned by 90 degrees, so the local position that gives this world position is
             // not a simple difference, and D must follow the result.
             e.SetPosition({1, 1, 0});
         },
         &d},
    };
    for (const auto& step : steps) {
        step.write();
        const Vec3 want = expectedPosition(*step.read);
        EXPECT_NEAR(step.read->position().x, want.x, 1e-4) << step.name;
        EXPECT_NEAR(step.read->position().y, want.y, 1e-4) << step.name;
    }
    // A and F were never the object read in the steps, and others may have been left stale by the
    // last writes. This pass reads the whole tree so that none goes unchecked.
    for (GameObject* o : {&a, &b, &c, &d, &e, &f}) {
        const Vec3 want = expectedPosition(*o);
        EXPECT_NEAR(o->position().x, want.x, 1e-4) << o->name() << " at the end";
        EXPECT_NEAR(o->position().y, want.y, 1e-4) << o->name() << " at the end";
    }
}

TEST_F(EngineTest, WritingTheValueAlreadyThereLeavesThePoseAsItWas) {
    auto& parent = engine().CreateObject("Parent");
    auto& child = engine().CreateObject("Child", &parent);
    parent.SetLocalPosition({1, 2, 0});
    parent.SetLocalRotation(Quat::FromEulerZ(30));
    child.SetLocalScale({2, 2, 1});
    const uint64_t version = child.world().version;
    parent.SetLocalPosition({1, 2, 0});
    parent.SetLocalRotation(Quat::FromEulerZ(30));
    child.SetLocalScale({2, 2, 1});
    // Naming the parent it already has counts as writing the same value and must not work the pose
    // out again.
    child.SetParent(&parent);
    EXPECT_EQ(child.world().version, version);
    // Compared as bits: a NaN written again is no change, though it is unequal to itself.
    parent.SetLocalPosition({std::nanf(""), 2, 0});
    const uint64_t broken = child.world().version;
    // The position held 1 before, so the first NaN is a real change and must give a new version.
    EXPECT_NE(broken, version);
    parent.SetLocalPosition({std::nanf(""), 2, 0});
    EXPECT_EQ(child.world().version, broken);
}

TEST_F(EngineTest, AClonesPosesFollowItsOwnParentsNotTheTemplates) {
    auto& templ = engine().CreateObject("Template");
    auto& inner = engine().CreateObject("Inner", &templ);
    inner.SetLocalPosition({1, 0, 0});
    // Reading first makes the template's child hold a worked-out pose before it is cloned. The
    // clone must not go on answering with that pose once its own parent moves.
    EXPECT_FLOAT_EQ(inner.position().x, 1);
    auto& clone = engine().Instantiate(templ);
    GameObject& cloneInner = *clone.Find("Inner");
    EXPECT_FLOAT_EQ(cloneInner.position().x, 1);
    // Moves only the clone: its child goes to 10 + 1 = 11 while the template's child stays at 1.
    clone.SetLocalPosition({10, 0, 0});
    EXPECT_FLOAT_EQ(cloneInner.position().x, 11);
    EXPECT_FLOAT_EQ(inner.position().x, 1);
    // The reverse direction: the template's child goes to -10 + 1 = -9, and the clone's child
    // keeps 11.
    templ.SetLocalPosition({-10, 0, 0});
    EXPECT_FLOAT_EQ(inner.position().x, -9);
    EXPECT_FLOAT_EQ(cloneInner.position().x, 11);
}

TEST_F(EngineTest, ANotANumberPositionReadsBackAndRecovers) {
    auto& parent = engine().CreateObject("Parent");
    auto& child = engine().CreateObject("Child", &parent);
    parent.SetLocalPosition({std::nanf(""), 0, 0});
    EXPECT_TRUE(std::isnan(child.position().x));
    // The second read may come from the kept pose, so NaN must survive being kept as well as being
    // worked out.
    EXPECT_TRUE(std::isnan(child.position().x)) << "read again";
    parent.SetLocalPosition({1, 0, 0});
    // The child's own position is 0, so an ordinary write to the parent gives 1 again. No NaN may
    // linger from the earlier pose.
    EXPECT_FLOAT_EQ(child.position().x, 1);
}

}  // namespace
}  // namespace farm::test
