/*
 * Runs the engine on small scenes written as JSON into a temporary folder and checks call order,
 * scene changes, content errors, ray casts, transforms, events, the log and the fixed-step loop.
 * The EngineTest cases share a fixture: Probe components, created by the engine from the scene
 * files, append to a journal the fixture owns, and the tests compare or count its entries after
 * stepping. Probe reaches that journal through a static pointer, which has to be set before a
 * scene loads and stay valid as long as the engine lives. The remaining cases build their own
 * objects, and some compare raw bytes because exact bits, signed zeros included, are part of what
 * they check.
 */
#include "engine/engine.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/camera.h"
#include "engine/event.h"
#include "engine/log.h"
#include "engine/loop.h"
#include "engine/physics.h"
#include "engine/resources.h"
#include "tests/support/temp_dir.h"

namespace {

using engine::Component;
using engine::Engine;
using engine::Node;

// Records the engine's calls into a shared journal.
class Probe : public Component {
  public:
    Probe() { hooks = kFixedUpdate | kUpdate; }
    // Static because the engine creates the probes from JSON, so a test has no chance to hand each
    // one a journal. The hooks write through it without a null check, so a Probe may only run
    // while the fixture has it set.
    static std::vector<std::string>* journal;
    std::string label;
    std::string spawn;  // resource to instantiate from Start
    void Awake() override { journal->push_back(label + ".Awake"); }
    void Start() override {
        journal->push_back(label + ".Start");
        // Instantiating from inside Start adds a component while starts are still being run, which
        // is the case the start-order test is about. An empty spawn, the default, creates nothing.
        if (!spawn.empty()) engine().Instantiate(spawn, nullptr);
    }
    void FixedUpdate(float) override { journal->push_back(label + ".Fixed"); }
    void OnDestroy() override { journal->push_back(label + ".Destroy"); }
    void Ping() { journal->push_back(label + ".Ping"); }
    // Editor makes label a required field: content without it is refused. Optional lets spawn be
    // left out and stay empty. Method publishes Ping under its name, which is how both Invoke and
    // an onClick entry such as "Probe.Ping" find it.
    static void Describe(engine::FieldSet<Probe>& f) {
        f.Editor("label", &Probe::label);
        f.Optional("spawn", &Probe::spawn);
        f.Method("Ping", &Probe::Ping);
    }
};
std::vector<std::string>* Probe::journal = nullptr;

class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Probe::journal = &journal;
        content.Write("scenes/A.json", R"({"name": "A", "children": [
            {"name": "first", "components": [{"type": "Probe", "label": "a1", "spawn": "prefabs/child"}]},
            {"name": "second", "components": [{"type": "Probe", "label": "a2"}]}]})");
        content.Write("scenes/B.json", R"({"name": "B", "children": [
            {"name": "b", "components": [{"type": "Probe", "label": "b"}]}]})");
        content.Write("prefabs/child.json",
                      R"({"name": "child", "components": [{"type": "Probe", "label": "c"}]})");
        engine = std::make_unique<Engine>(engine::EngineSettings{content.path()});
        // Has to come before a scene is loaded, since a component type that is not registered is
        // refused as unknown.
        engine->registry.Register<Probe>("Probe");
    }
    void TearDown() override {
        // The engine goes while the journal pointer is still set, as an OnDestroy run during its
        // teardown would write through it.
        engine.reset();
        Probe::journal = nullptr;
    }
    // Declared before the engine so that, even without the reset in TearDown, the engine would be
    // destroyed ahead of the journal and the content folder it was given.
    testing_support::TempDir content;
    std::vector<std::string> journal;
    std::unique_ptr<Engine> engine;
};

TEST_F(EngineTest, StartsRunAfterTheStartSequenceAndBeforeTheFirstStep) {
    engine->LoadSceneNow("A");
    engine->FixedStep();
    // The child spawned by a1.Start wakes inside that call, but its Start queues behind a2.Start,
    // which was already waiting. Starts finish before the first fixed step begins, so the child
    // takes part in the very step that created it and c.Fixed comes last.
    std::vector<std::string> expected = {"a1.Awake", "a2.Awake", "a1.Start", "c.Awake", "a2.Start",
                                         "c.Start",  "a1.Fixed", "a2.Fixed", "c.Fixed"};
    EXPECT_EQ(journal, expected);
}

TEST_F(EngineTest, DestructionIsDeferredToTheEndOfTheStep) {
    engine->LoadSceneNow("A");
    engine->FixedStep();
    // Drops the entries of the first step, so the counts below speak of the step after Destroy
    // alone.
    journal.clear();
    Node* first = engine->scenes.SceneRoot().Find("first");
    // The node stays in the tree until the next step ends, so the pointer is still good here but
    // must not be used after that step.
    engine->Destroy(*first);
    EXPECT_NE(engine->scenes.SceneRoot().Find("first"), nullptr);
    engine->FixedStep();
    EXPECT_EQ(engine->scenes.SceneRoot().Find("first"), nullptr);
    // A destroyed node gets no more steps; its sibling goes on.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a1.Fixed"), 0);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a1.Destroy"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a2.Fixed"), 1);
}

TEST_F(EngineTest, RoutinesDieWithTheirOwnerAndSurviveSceneChangesOnPersistentObjects) {
    engine->LoadSceneNow("A");
    engine->FixedStep();
    // Belongs to scene A and dies with it, so this pointer may be used up to the scene change but
    // not after RunSteps below.
    auto* sceneProbe = engine->scenes.SceneRoot().Find("second")->GetComponent<Probe>();
    Node* keeper = engine->scenes.SceneRoot().Find("first");
    engine->scenes.DontDestroyOnLoad(*keeper);
    auto* keptProbe = keeper->GetComponent<Probe>();
    // Both calls are queued while scene A is still loaded, with the same delay, so the owner's
    // fate is the one difference between them. An unknown method name is reported by the return
    // value at once, not when the delay is over.
    ASSERT_TRUE(engine->scheduler.Invoke(*keptProbe, "Ping", 0.5));
    ASSERT_TRUE(engine->scheduler.Invoke(*sceneProbe, "Ping", 0.5));
    EXPECT_FALSE(engine->scheduler.Invoke(*sceneProbe, "NoSuchMethod", 0.5));
    engine->scenes.Load("B");
    journal.clear();
    // At 0.02 s a step, 30 steps make 0.6 s, enough for the 0.5 s delay to run out. The probe on
    // the kept node pings once, and the one that went with scene A stays silent.
    engine->RunSteps(30);
    EXPECT_EQ(engine->scenes.SceneName(), "B");
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a1.Ping"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a2.Ping"), 0);
}

TEST_F(EngineTest, InactiveObjectsStartWhenActivated) {
    engine->LoadSceneNow("B");
    Node* b = engine->scenes.SceneRoot().Find("b");
    // Deactivated after the load but before the first step, when b has not had its Start yet. That
    // Start is postponed, not lost: it runs once in the first step after activation, and the
    // single b.Fixed shows that the inactive step gave none.
    b->SetActive(false);
    engine->FixedStep();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Start"), 0);
    b->SetActive(true);
    engine->FixedStep();
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b.Fixed"), 1);
}

// Taken from the engine so the trees built below follow the limit. The expected messages spell out
// 64, so a change of the constant needs those texts changed too.
constexpr int kDeepest = engine::Resources::kMaxNodeDepth;

// `levels` nodes, each the only child of the one above, the deepest `leaf`.
std::string Nested(int levels, const std::string& leaf) {
    std::string text;
    // Opens levels - 1 wrappers, and the second loop closes as many. Nested(3, leaf) gives two
    // wrappers around the leaf, three levels in all; Nested(1, leaf) is the leaf itself.
    for (int i = 1; i < levels; ++i) text += R"({"name": "n", "children": [)";
    text += leaf;
    for (int i = 1; i < levels; ++i) text += "]}";
    return text;
}

TEST_F(EngineTest, BadContentIsRefusedWithFileJsonPathAndReason) {
    struct Case {
        std::string text;
        std::string expected;
    };
    // Each expected text is a fragment searched for in the message, with $ as the root of the
    // document and indexes from zero. The odd values have reasons: 1e400 overflows even a double,
    // while 1e300 fits a double but not a float; 4294967297 is 2^32 + 1 and would wrap to 1 in 32
    // bits; a name of 300 letters is longer than the 255 bytes common file systems allow.
    std::vector<Case> cases = {
        {R"({"name": "x", "components": [{"type": "Nope"}]})",
         "$.components[0].type: unknown component \"Nope\""},
        {R"({"name": "x", "components": [{"type": "Probe"}]})",
         "$.components[0]: missing field \"label\" of Probe"},
        {R"({"name": "x", "components": [{"type": "Probe", "label": 3}]})",
         "$.components[0].label: expected a text, got number"},
        {R"({"name": "x", "components": [{"type": "Probe", "label": "p", "extra": 1}]})",
         "$.components[0].extra: unknown field of Probe"},
        {R"({"name": "x", "children": [{"name": "y", "components": [{"type": "Button", "onClick": [{"target": "z", "method": "Probe.Ping"}]}]}]})",
         "$.children[0].components[0].onClick[0].target: no node at \"z\""},
        {R"({"name": "x", "components": [{"type": "Button", "onClick": [{"target": ".", "method": "Probe.Pong"}]}]})",
         "Probe has no method \"Pong\""},
        {R"({"name": "x", "children": [})", "malformed JSON"},
        {R"({"name": "x", "position": [1e400, 0, 0]})", "malformed JSON"},
        {R"({"name": "x", "prefab": ")" + std::string(300, 'p') + "\"}",
         "$.prefab: no resource \"ppp"},
        {R"({"name": "x", "colour": 1})", "$: unknown node key \"colour\""},
        // Numbers beyond the field's type, which would wrap or turn infinite.
        {R"({"name": "x", "layer": 4294967297})",
         "$.layer: expected a whole number from -2147483648 to 2147483647"},
        {R"({"name": "x", "position": [0, 1e300, 0]})",
         "$.position[1]: expected a number from -3.40282e+38 to 3.40282e+38"},
        // Paths resolve here as they do at run time, where an empty part names no node.
        {R"({"name": "x", "components": [{"type": "Button", "onClick": [{"target": "", "method": "Probe.Ping"}]}]})",
         "$.components[0].onClick[0].target: expected a node path, got an empty text"},
        {R"({"name": "x", "children": [{"name": "y"}], "components": [{"type": "Button", "onClick": [{"target": "y/", "method": "Probe.Ping"}]}]})",
         "$.components[0].onClick[0].target: no node at \"y/\""},
        // Trees too deep to walk, written out or reached through a template.
        {Nested(kDeepest + 1, R"({"name": "n"})"), ": nodes nested deeper than 64 levels"},
        {Nested(kDeepest - 1, R"({"name": "n", "prefab": "parts/tall"})"),
         ".prefab: the template's nodes reach deeper than 64 levels here"},
    };
    // Written before the loop, or the case that refers to it would fail for a missing resource
    // instead. The template's root takes the place of the node naming it: with that node at level
    // 63, three template levels fill 63, 64 and 65, one too deep.
    content.Write("parts/tall.json", Nested(3, R"({"name": "n"})"));
    for (size_t i = 0; i < cases.size(); ++i) {
        std::string name = "bad/case" + std::to_string(i);
        content.Write(name + ".json", cases[i].text);
        try {
            engine->resources.Template(name);
            // ADD_FAILURE does not leave the test, so the remaining cases still run after one is
            // wrongly accepted.
            ADD_FAILURE() << "accepted: " << cases[i].text;
        } catch (const engine::ContentError& e) {
            std::string what = e.what();
            EXPECT_NE(what.find(content.File(name + ".json")), std::string::npos) << what;
            EXPECT_NE(what.find(cases[i].expected), std::string::npos) << what;
        }
    }
    // At the limit, either way, a tree is taken.
    content.Write("good/deepest.json", Nested(kDeepest, R"({"name": "n"})"));
    // Here the node naming the template sits at level 62, so its three levels are 62, 63 and 64,
    // just within the limit.
    content.Write("good/tallest.json",
                  Nested(kDeepest - 2, R"({"name": "n", "prefab": "parts/tall"})"));
    EXPECT_NO_THROW(engine->resources.Template("good/deepest"));
    EXPECT_NO_THROW(engine->resources.Template("good/tallest"));
    // Asked again, a refused template gives the same reason, not a loop of itself.
    try {
        engine->resources.Template("bad/case0");
        ADD_FAILURE() << "accepted bad/case0";
    } catch (const engine::ContentError& e) {
        EXPECT_NE(std::string(e.what()).find("unknown component \"Nope\""), std::string::npos)
            << e.what();
    }
}

TEST(PhysicsTest, RayCastFindsTheNearestColliderWithinLengthAndMask) {
    testing_support::TempDir content;
    content.Write("scenes/S.json", R"({"name": "S", "children": [
        {"name": "far", "layer": 8, "position": [0, 0, 20], "components": [{"type": "BoxCollider", "size": [2, 2, 2]}]},
        {"name": "near", "layer": 9, "position": [0, 0, 10], "components": [{"type": "SphereCollider", "radius": 1}]},
        {"name": "beyond", "layer": 8, "position": [0, 0, 400], "components": [{"type": "BoxCollider", "size": [50, 50, 2]}]}]})");
    Engine e(engine::EngineSettings{content.path()});
    e.LoadSceneNow("S");
    engine::Ray ray{{0, 0, 0}, {0, 0, 1}};
    Node& root = e.scenes.SceneRoot();
    // The sphere at z = 10 with radius 1 is met at distance 9, in front of the box on "far", whose
    // near face is at 19. The order of the nodes in the scene plays no part, as "far" is listed
    // first.
    auto hit = engine::Raycast(root, ray, 300, engine::kDefaultRaycastLayers);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->node().name, "near");
    EXPECT_NEAR(hit->distance, 9, 1e-4);
    // The mask has one bit per layer. Bit 8 alone leaves out the sphere on layer 9, so the ray
    // passes through it to "far".
    hit = engine::Raycast(root, ray, 300, 1u << 8);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider->node().name, "far");
    // From z = 30 "far" lies behind the ray, and the face of "beyond" at 399 is 369 away, more
    // than the 300 allowed.
    EXPECT_FALSE(engine::Raycast(root, engine::Ray{{0, 0, 30}, {0, 0, 1}}, 300, 1u << 8));
    root.Find("near")->SetActive(false);
    EXPECT_EQ(engine::Raycast(root, ray, 300, engine::kDefaultRaycastLayers)->collider->node().name,
              "far");
}

TEST(InputTest, PressAndReleaseQueuedTogetherAreSeenInSeparateFrames) {
    engine::Input input;
    input.QueuePress(10, 20);
    input.QueueRelease();
    // One frame takes the press and leaves the release in the queue for the next. If both were
    // applied at once, a quick tap would begin and end unseen between two frames.
    input.BeginFrame();
    EXPECT_TRUE(input.PointerDown());
    EXPECT_FALSE(input.PointerUp());
    EXPECT_EQ(input.PointerPosition().x, 10);
    input.BeginFrame();
    EXPECT_FALSE(input.PointerDown());
    EXPECT_TRUE(input.PointerUp());
    EXPECT_FALSE(input.PointerHeld());
}

TEST(RandomTest, IntegerRangesExcludeTheTopAndFloatRangesIncludeIt) {
    engine::Random random(7);
    int seenLow = 0, seenHigh = 0;
    // There are 25 possible values, so each is expected about 400 times in 10000 draws and both
    // ends are bound to turn up. The fixed seed keeps the run repeatable.
    for (int i = 0; i < 10000; ++i) {
        int v = random.Range(20, 45);
        ASSERT_GE(v, 20);
        ASSERT_LT(v, 45);
        seenLow += v == 20;
        seenHigh += v == 44;
        // The float arguments pick the other overload. A range of no width is allowed there and
        // gives its one value.
        float f = random.Range(0.5f, 0.5f);
        ASSERT_EQ(f, 0.5f);
    }
    EXPECT_GT(seenLow, 0);
    EXPECT_GT(seenHigh, 0);
    engine::Random a(3), b(3);
    EXPECT_EQ(a.Range(0, 1000000), b.Range(0, 1000000));
}

}  // namespace

namespace {

TEST(TransformTest, WorldPositionsComposeTheAncestorsAndRoundTrip) {
    testing_support::TempDir content;
    Engine e(engine::EngineSettings{content.path()});
    engine::Node root(e, "root");
    engine::Node* a = root.AddChild(std::make_unique<engine::Node>(e, "a"));
    a->localPosition = {10, 0, 0};
    a->localRotation = engine::Quat::FromEuler({0, 90, 0});
    a->localScale = {2, 2, 2};
    engine::Node* b = a->AddChild(std::make_unique<engine::Node>(e, "b"));
    b->localPosition = {0, 0, 1};
    engine::Vec3 world = b->WorldPosition();
    // 90 degrees about y turns +z into +x; the parent's scale doubles the offset.
    EXPECT_NEAR(world.x, 12, 1e-5);
    EXPECT_NEAR(world.y, 0, 1e-5);
    EXPECT_NEAR(world.z, 0, 1e-5);
    // Relative to the parent this is (0, 4, -6). Undoing the quarter turn gives (6, 4, 0) and
    // undoing the scale a local position of (3, 2, 0), which reading back has to turn into the
    // same world point.
    b->SetWorldPosition({10, 4, -6});
    engine::Vec3 back = b->WorldPosition();
    EXPECT_NEAR(back.x, 10, 1e-4);
    EXPECT_NEAR(back.y, 4, 1e-4);
    EXPECT_NEAR(back.z, -6, 1e-4);
}

// The one-walk move gives the very numbers of a read, a move and a write, under a parent that
// transforms, one that does not, and one whose offset is -0.
TEST(TransformTest, MovingTowardAPointMatchesReadingMovingAndSettingExactly) {
    testing_support::TempDir content;
    Engine e(engine::EngineSettings{content.path()});
    for (engine::Vec3 offset :
         {engine::Vec3{10, 0, 3}, engine::Vec3{}, engine::Vec3{-0.0f, 0, 0}}) {
        engine::Node root(e, "root");
        engine::Node* parent = root.AddChild(std::make_unique<engine::Node>(e, "parent"));
        parent->localPosition = offset;
        // True for the first offset alone; the other two keep a parent without rotation, where a
        // shortcut could lose the sign of a zero.
        if (offset.x > 0) parent->localRotation = engine::Quat::FromEuler({0, 30, 0});
        engine::Node* fast = parent->AddChild(std::make_unique<engine::Node>(e, "fast"));
        engine::Node* slow = parent->AddChild(std::make_unique<engine::Node>(e, "slow"));
        fast->localPosition = slow->localPosition = {1.3f, 0, -2.7f};
        const engine::Vec3 target{7.1f, 0, 4.9f};
        // The longest way, with the parent at the origin, is about 9.56, or 26 moves of 0.37.
        // Forty steps therefore also cover the shortened last move and standing still on the
        // target.
        for (int step = 0; step < 40; ++step) {
            engine::Vec3 moved = fast->MoveWorldTowards(target, 0.37f);
            engine::Vec3 expected = engine::MoveTowards(slow->WorldPosition(), target, 0.37f);
            slow->SetWorldPosition(expected);
            auto same = [](const engine::Vec3& a, const engine::Vec3& b) {
                // Comparing bytes tells -0 from 0, which == would treat as equal.
                return std::memcmp(&a, &b, sizeof(engine::Vec3)) == 0;
            };
            ASSERT_TRUE(same(fast->localPosition, slow->localPosition)) << "step " << step;
            ASSERT_TRUE(same(moved, expected)) << "step " << step;
        }
    }
}

TEST(EventTest, ListenersHearInTheOrderTheySubscribedUntilTheirSubscriptionGoes) {
    std::vector<std::string> heard;
    auto event = std::make_unique<engine::Event<int>>();
    engine::Subscription first =
        event->Subscribe([&](int n) { heard.push_back("a" + std::to_string(n)); });
    // Empty for now and declared ahead of the listener that captures it by reference. It is filled
    // after that listener subscribes, so b comes later in the order and is ended before the first
    // send reaches it.
    engine::Subscription second;
    engine::Subscription third = event->Subscribe([&](int n) {
        heard.push_back("c" + std::to_string(n));
        second.Reset();  // ended by an earlier listener of the same send: not heard from again
    });
    second = event->Subscribe([&](int n) { heard.push_back("b" + std::to_string(n)); });
    event->Send(1);
    event->Send(2);
    { engine::Subscription gone = std::move(first); }
    event->Send(3);
    EXPECT_EQ(heard, (std::vector<std::string>{"a1", "c1", "a2", "c2", "c3"}));
    event.reset();  // the handles outlive their event
    third.Reset();
}

// A turn of no angle about an axis skips the sine and cosine, and a level direction the arc
// sine; the rotation keeps the bits the library would give, signed zeros too (a flat road's
// pitch is -0).
TEST(TransformTest, ZeroAnglesGiveTheBitsOfTheLibrarysFunctions) {
    auto axisAngle = [](engine::Vec3 axis, float degrees) {
        float half = degrees * (3.14159265358979f / 180.0f) * 0.5f;
        float s = std::sin(half);
        return engine::Quat{std::cos(half), axis.x * s, axis.y * s, axis.z * s};
    };
    // Between them the angles put a plain or negative zero on each axis, next to axes that do
    // turn. The sine of -0 is -0, so a shortcut that returned plain zero would differ in the sign
    // bit.
    for (engine::Vec3 euler :
         {engine::Vec3{-0.0f, 90, 0}, engine::Vec3{0, -45, -0.0f}, engine::Vec3{30, 0, 0},
          engine::Vec3{-0.0f, -0.0f, -0.0f}, engine::Vec3{12.5f, 200, 0}}) {
        // Quaternion products do not commute, so the order y, x, z is part of what is checked.
        // Regrouping the factors could change the last bits and fail the comparison.
        engine::Quat expected = axisAngle({0, 1, 0}, euler.y) * axisAngle({1, 0, 0}, euler.x) *
                                axisAngle({0, 0, 1}, euler.z);
        engine::Quat turned = engine::Quat::FromEuler(euler);
        EXPECT_EQ(std::memcmp(&turned, &expected, sizeof(engine::Quat)), 0)
            << euler.x << " " << euler.y << " " << euler.z;
    }
    for (engine::Vec3 direction : {engine::Vec3{1, 0, 0}, engine::Vec3{-0.3f, -0.0f, 2},
                                   engine::Vec3{0, 0, -1}, engine::Vec3{1, 0.5f, 1}}) {
        engine::Vec3 d = direction.Normalized();
        const float radian = 3.14159265358979f / 180.0f;
        // The clamp keeps rounding in Normalized from pushing d.y past 1, where asin gives NaN. A
        // level direction has d.y = 0 and so a pitch of -0, which FromEuler carries into the
        // result.
        float pitch = -std::asin(std::fmax(-1.0f, std::fmin(1.0f, d.y))) / radian;
        engine::Quat expected = engine::Quat::FromEuler({pitch, std::atan2(d.x, d.z) / radian, 0});
        engine::Quat looked = engine::Quat::LookRotation(direction);
        EXPECT_EQ(std::memcmp(&looked, &expected, sizeof(engine::Quat)), 0)
            << direction.x << " " << direction.y << " " << direction.z;
    }
}

TEST(LogTest, KeepsTheRecentLinesInMemoryAndEveryLineInItsFile) {
    testing_support::TempDir dir;
    engine::Log log;
    ASSERT_TRUE(log.SetFile(dir.File("game.log")));
    const size_t lines = engine::Log::kKeptLines + 100;
    for (size_t i = 0; i < lines; ++i) log.Debug("line " + std::to_string(i));
    log.Error("the last");
    EXPECT_EQ(log.Lines().size(), engine::Log::kKeptLines);
    EXPECT_EQ(log.Lines().front(), "line 101");
    EXPECT_EQ(log.Lines().back(), "error: the last");
    // Read while the log is still open, so the lines must have reached the file without the log
    // being closed.
    std::ifstream file(dir.File("game.log"));
    size_t count = 0;
    std::string line, last;
    while (std::getline(file, line)) ++count, last = line;
    EXPECT_EQ(count, lines + 1);
    EXPECT_EQ(last, "error: the last");
}

TEST(LogTest, AFullFileMovesAsideAndANewOneStarts) {
    testing_support::TempDir dir;
    engine::Log log;
    ASSERT_TRUE(log.SetFile(dir.File("game.log")));
    const std::string line(999, 'x');  // 1000 bytes with its line end
    // The division drops less than one line's worth of bytes, and the ten extra lines carry the
    // total past the limit.
    const long lines = engine::Log::kMaxFileBytes / 1000 + 10;
    for (long i = 0; i < lines; ++i) log.Debug(line);
    ASSERT_TRUE(std::filesystem::exists(dir.File("game.log.1")));
    // The moved file is larger than the limit because the line that crosses it still goes into the
    // old file whole. At most ten lines remain for the new one, well under 20,000 bytes.
    EXPECT_GT(std::filesystem::file_size(dir.File("game.log.1")),
              uint64_t{engine::Log::kMaxFileBytes});
    EXPECT_LT(std::filesystem::file_size(dir.File("game.log")), 20'000u);
    // A folder that cannot take the file leaves the log in memory.
    EXPECT_FALSE(log.SetFile(dir.File("missing/game.log")));
    log.Debug("kept");
    EXPECT_EQ(log.Lines().back(), "kept");
}

}  // namespace

namespace {

TEST(LoopTest, WallTimeBecomesFixedStepsWithLongGapsClampedAndCatchUpCapped) {
    testing_support::TempDir content;
    content.Write("scenes/Empty.json", R"({"name": "Empty"})");
    Engine e(engine::EngineSettings{content.path()});
    e.LoadSceneNow("Empty");
    // Gaps are cut to 0.25 s and a call runs at most 10 steps. A quarter second is 12.5 steps of
    // 0.02 s, so a long gap meets both limits.
    engine::Loop loop(e, 0.25, 10);
    EXPECT_EQ(loop.Advance(0.05), 2);   // 0.01 s left over
    EXPECT_EQ(loop.Advance(0.011), 1);  // the left-over completes a step
    // Time running backwards counts as none: no step runs and nothing is owed later.
    EXPECT_EQ(loop.Advance(-1), 0);
    EXPECT_EQ(loop.Advance(3600), 10);  // a return from the background: clamped, then capped
    EXPECT_LE(loop.Advance(0), 1);      // the dropped rest is at most one step
    EXPECT_EQ(loop.Advance(0), 0);
}

}  // namespace
