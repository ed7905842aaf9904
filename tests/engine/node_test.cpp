/*
 * Tests how an engine Node places, orders and runs its children. The transform tests build
 * standalone nodes and check conversions both ways, plus bounding boxes. The tree tests record
 * drawing order through TraceNode into a shared string log, and check tag lookup, the
 * single-parent and no-cycle rules, and cascading colour and opacity. The stage tests use the
 * EngineTest fixture's running scene, director() and step(). They check enter/exit order and what
 * happens to scheduled updates, timers and actions when a node leaves the stage with or without
 * cleanup.
 */
#include "engine/node.h"

#include <gtest/gtest.h>

#include "engine/actions_interval.h"
#include "engine/engine_fixture.h"
#include "support/log_capture.h"

namespace {

using engine::Node;
using engine::Rect;
using engine::Size;
using engine::Vec2;
using engine_test::EngineTest;
using engine_test::RecordingRenderer;
using engine_test::TraceNode;

// Rotations leave float residue (cos 90° is not exactly zero), so each component is compared
// within 1e-3 rather than exactly.
void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-3f);
  EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// Each row configures one parentless node, so world space equals its parent space. It pairs a
// point in node space with where that point must land.
struct TransformCase {
  const char* name;
  Vec2 position, anchor;
  Size size;
  float rotation, scaleX, scaleY, skewX;
  bool ignoreAnchor;
  Vec2 local, expectedWorld;
};

TEST(NodeTransformTest, NodeSpaceToParentSpace) {
  // Worked: a 100 x 50 node anchored at its centre puts the anchor at (50, 25), so (0, 0) lands at
  // (200 - 50, 300 - 25) = (150, 275). With scale (2, 3) about the anchor (10, 10), the point (20,
  // 20) is offset (10, 10), becomes (20, 30), and lands at (30, 40). A skew of 45 shifts x by y *
  // tan 45, so (0, 10) lands at (10, 10).
  const TransformCase cases[] = {
      {"anchor at centre", {200, 300}, {0.5f, 0.5f}, {100, 50}, 0, 1, 1, 0, false, {0, 0}, {150, 275}},
      {"anchor at centre, far corner", {200, 300}, {0.5f, 0.5f}, {100, 50}, 0, 1, 1, 0, false, {100, 50}, {250, 325}},
      {"rotation is clockwise", {0, 0}, {0.5f, 0.5f}, {100, 50}, 90, 1, 1, 0, false, {100, 25}, {0, -50}},
      {"scale about the anchor", {10, 10}, {0.5f, 0.5f}, {20, 20}, 0, 2, 3, 0, false, {20, 20}, {30, 40}},
      {"negative scale mirrors", {0, 0}, {0, 0}, {20, 20}, 0, -1, 1, 0, false, {5, 5}, {-5, 5}},
      {"anchor ignored for position", {10, 10}, {0.5f, 0.5f}, {100, 100}, 0, 1, 1, 0, true, {0, 0}, {10, 10}},
      {"skew x leans right with height", {0, 0}, {0, 0}, {10, 10}, 0, 1, 1, 45, false, {0, 10}, {10, 10}},
      {"scale then rotate", {0, 0}, {0, 0}, {10, 10}, -90, 2, 1, 0, false, {1, 0}, {0, 2}},
  };
  for (const TransformCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto node = Node::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    node->setPosition(c.position);
    node->setRotation(c.rotation);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setSkewX(c.skewX);
    expectNear(node->convertToWorldSpace(c.local), c.expectedWorld);
    // Checking the inverse too means convertToNodeSpace must undo skew and negative scale, not
    // just translation.
    expectNear(node->convertToNodeSpace(c.expectedWorld), c.local);
  }
}

TEST(NodeTransformTest, WorldTransformChainsParents) {
  auto parent = Node::create();
  parent->setPosition(100, 0);
  parent->setScale(2);
  auto child = Node::create();
  child->setPosition(10, 10);
  parent->addChild(child);
  // The child's (1, 1) is (11, 11) in the parent, doubled to (22, 22) by the parent's scale, then
  // moved 100 right.
  expectNear(child->convertToWorldSpace({1, 1}), {122, 22});
  expectNear(child->convertToNodeSpace({122, 22}), {1, 1});

  // Changing the parent moves the child's world position; the cached transform must not go stale.
  parent->setPosition(0, 0);
  expectNear(child->convertToWorldSpace({1, 1}), {22, 22});
}

TEST(NodeTransformTest, AnchorRelativeConversions) {
  auto node = Node::create();
  node->setContentSize({40, 20});
  node->setAnchorPoint({0.5f, 0.5f});
  node->setPosition(100, 100);
  // The AR variants measure from the anchor point, not the node's origin: the anchor sits at world
  // (100, 100), so that point maps to (0, 0).
  expectNear(node->convertToNodeSpaceAR({100, 100}), {0, 0});
  expectNear(node->convertToWorldSpaceAR({10, 0}), {110, 100});
}

TEST(NodeTransformTest, BoundingBoxes) {
  auto parent = Node::create();
  parent->setPosition(1000, 0);
  auto node = Node::create();
  node->setContentSize({100, 50});
  node->setAnchorPoint({0.5f, 0.5f});
  node->setRotation(90);
  parent->addChild(node);
  // boundingBox is in parent space. The 100 x 50 box turned 90 degrees about its centre at the
  // parent's origin spans x -25..25 and y -50..50.
  const Rect box = node->boundingBox();
  EXPECT_NEAR(box.minX(), -25, 1e-3f);
  EXPECT_NEAR(box.minY(), -50, 1e-3f);
  EXPECT_NEAR(box.size.width, 50, 1e-3f);
  EXPECT_NEAR(box.size.height, 100, 1e-3f);
  // worldBoundingBox adds the parent's 1000 offset: -25 + 1000 = 975.
  EXPECT_NEAR(node->worldBoundingBox().minX(), 975, 1e-3f);

  node->setRotation(0);
  node->setScale(2);
  // Scale 2 about the centre turns 100 x 50 into 200 x 100, spanning (-100, -50) to (100, 50).
  EXPECT_EQ(node->boundingBox(), (Rect{-100, -50, 200, 100}));
}

// Children sort by z and then by order added. Those with negative z draw before the parent's own
// draw, the rest after it. So f-5 comes first, then b-1 and e-1 in arrival order, then root, then
// a0 and d0, then c2.
TEST(NodeTreeTest, DrawingOrderIsZThenArrivalWithNegativeZBeforeTheParent) {
  std::vector<std::string> log;
  auto root = std::make_shared<TraceNode>("root", &log);
  auto add = [&](const char* name, int z) {
    auto n = std::make_shared<TraceNode>(name, &log);
    root->addChild(n, z);
    return n;
  };
  add("a0", 0);
  add("b-1", -1);
  add("c2", 2);
  auto d = add("d0", 0);
  add("e-1", -1);
  auto f = add("f-5", -5);

  RecordingRenderer renderer;
  root->visit(renderer);
  EXPECT_EQ(log, (std::vector<std::string>{"f-5", "b-1", "e-1", "root", "a0", "d0", "c2"}));
  // A depth of zero after the visit means every pushed matrix was popped again.
  EXPECT_EQ(renderer.matrixDepth(), 0u);

  // Reordering puts the child last among its new z; hidden nodes are skipped with their subtree.
  log.clear();
  // d moves to z -1 and lands after e-1, the last of that z. f moves to z 0 and lands after a0.
  // under-f follows f because a z-0 child draws after its parent. The hidden b-1 vanishes from the
  // log entirely.
  root->reorderChild(d.get(), -1);
  root->reorderChild(f.get(), 0);
  f->addChild(std::make_shared<TraceNode>("under-f", &log));
  root->children()[0]->setVisible(false);  // b-1
  root->visit(renderer);
  EXPECT_EQ(log, (std::vector<std::string>{"e-1", "d0", "root", "a0", "f-5", "under-f", "c2"}));
}

TEST(NodeTreeTest, DrawSeesTheWorldTransformOnTheRenderer) {
  struct MatrixProbe : Node {
    // Records whatever matrix the renderer holds at draw time, which must be the product of root,
    // mid and probe transforms.
    void draw(engine::Renderer& r) override { seen = r.currentMatrix(); }
    engine::AffineTransform seen;
  };
  auto root = Node::create();
  root->setPosition(5, 6);
  auto mid = Node::create();
  mid->setRotation(30);
  mid->setScale(1.5f);
  auto probe = std::make_shared<MatrixProbe>();
  probe->setPosition(7, 8);
  root->addChild(mid);
  mid->addChild(probe);
  RecordingRenderer renderer;
  root->visit(renderer);
  const engine::AffineTransform expected = probe->nodeToWorldTransform();
  EXPECT_NEAR(probe->seen.a, expected.a, 1e-5f);
  EXPECT_NEAR(probe->seen.c, expected.c, 1e-5f);
  EXPECT_NEAR(probe->seen.tx, expected.tx, 1e-4f);
  EXPECT_NEAR(probe->seen.ty, expected.ty, 1e-4f);
}

// Lookup goes by drawing order, not insertion: early (z 0) is found before late (z 1), even though
// late was added first.
TEST(NodeTreeTest, TagsFindAndRemoveTheFirstMatchInDrawingOrder) {
  auto root = Node::create();
  auto late = Node::create();
  auto early = Node::create();
  auto other = Node::create();
  root->addChild(late, 1, 7);
  root->addChild(early, 0, 7);
  root->addChild(other, 0, 8);
  EXPECT_EQ(root->getChildByTag(7), early);
  root->removeChildByTag(7);
  // Only the first match is removed; the other node with tag 7 stays and is found next, and the
  // removed one loses its parent.
  EXPECT_EQ(root->getChildByTag(7), late);
  EXPECT_EQ(root->childrenCount(), 2u);
  EXPECT_EQ(early->parent(), nullptr);

  testing_support::LogCapture capture;
  // An unknown tag removes nothing and writes exactly one log line.
  root->removeChildByTag(99);
  EXPECT_EQ(root->childrenCount(), 2u);
  EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(NodeTreeTest, RefusesASecondParentAndCycles) {
  testing_support::LogCapture capture;
  auto a = Node::create();
  auto b = Node::create();
  auto child = Node::create();
  a->addChild(child);
  // Refused because child already has a parent. The node stays with a, and b gets no child.
  b->addChild(child);
  EXPECT_EQ(child->parent(), a.get());
  EXPECT_EQ(b->childrenCount(), 0u);
  // Refused because a is an ancestor of child, so this would make a cycle. Each refusal logs a
  // line, two in total.
  child->addChild(a);
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(capture.lines().size(), 2u);
}

TEST(NodeTreeTest, ChildOutlivingItsParentForgetsIt) {
  auto child = Node::create();
  {
    auto parent = Node::create();
    parent->addChild(child);
  }
  // Destroying the parent clears the child's parent link instead of leaving it dangling.
  EXPECT_EQ(child->parent(), nullptr);
}

TEST(NodeColourTest, CascadingParentsTintTheirChildren) {
  auto parent = Node::create();
  auto child = Node::create();
  child->setOpacity(128);
  child->setColor({255, 100, 0});
  parent->addChild(child);
  parent->setOpacity(128);
  EXPECT_EQ(child->displayedOpacity(), 128);  // no cascade by default

  parent->setCascadeOpacityEnabled(true);
  parent->setCascadeColorEnabled(true);
  // With cascading on, displayed opacity is own times the parent's displayed value / 255: 128 *
  // 128 / 255 ≈ 64.
  EXPECT_EQ(child->displayedOpacity(), 64);
  parent->setColor({128, 255, 255});
  // Per channel: 255 * 128 / 255 = 128, 100 * 255 / 255 = 100, and 0 stays 0.
  EXPECT_EQ(child->displayedColor(), (engine::Color3B{128, 100, 0}));

  auto late = Node::create();
  parent->addChild(late);
  // A child added after cascading was enabled picks up the parent's values at once: 255 * 128 /
  // 255 = 128.
  EXPECT_EQ(late->displayedOpacity(), 128);
  child->removeFromParent();
  // Once detached, the child shows only its own colour and opacity again.
  EXPECT_EQ(child->displayedOpacity(), 128);
  EXPECT_EQ(child->displayedColor(), (engine::Color3B{255, 100, 0}));
}

class NodeStageTest : public EngineTest {};

TEST_F(NodeStageTest, ChildrenEnterAfterTheirParentAndExitBeforeIt) {
  struct Hooks : Node {
    explicit Hooks(std::vector<std::string>* log, std::string name) : log(log), name(std::move(name)) {}
    std::string parentState() const { return parent() && parent()->isRunning() ? " (parent running)" : ""; }
    // Logging before the base call and, in onExit, after it shows the order. The parent logs its
    // entry before its children enter, and its exit after they have exited.
    void onEnter() override {
      log->push_back("enter " + name + parentState());
      Node::onEnter();
    }
    void onExit() override {
      Node::onExit();
      log->push_back("exit " + name + parentState());
    }
    std::vector<std::string>* log;
    std::string name;
  };
  std::vector<std::string> log;
  auto parent = std::make_shared<Hooks>(&log, "parent");
  parent->addChild(std::make_shared<Hooks>(&log, "child"));
  // Adding to a parent that is not on a running scene triggers no enter.
  EXPECT_TRUE(log.empty());
  scene->addChild(parent);
  EXPECT_EQ(log, (std::vector<std::string>{"enter parent (parent running)", "enter child (parent running)"}));
  EXPECT_TRUE(parent->isRunning());
  log.clear();
  parent->removeFromParent();
  // The parent's exit line still sees the scene as its running parent, so removeFromParent runs
  // onExit before detaching.
  EXPECT_EQ(log, (std::vector<std::string>{"exit child (parent running)", "exit parent (parent running)"}));
  EXPECT_FALSE(parent->isRunning());
}

TEST_F(NodeStageTest, RemovingWithCleanupStopsEverythingWithoutCleanupPausesIt) {
  std::vector<std::string> log;
  auto parent = Node::create();
  auto child = std::make_shared<TraceNode>("child", &log);
  parent->addChild(child);
  scene->addChild(parent);
  child->scheduleUpdate();
  int fired = 0;
  child->schedule([&](engine::Timer&) { ++fired; }, 0.1);
  // A MoveBy of 100 over 1 s reaches x = 50 after 0.5 s of running time. The 0.1 s timer fires
  // once in that single step.
  child->runAction(engine::MoveBy::create(1, {100, 0}));

  // Off stage without cleanup: everything waits, then carries on where it was.
  parent->removeFromParent(false);
  step(0.5f);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(child->position().x, 0);
  scene->addChild(parent);
  step(0.5f);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(fired, 1);
  EXPECT_FLOAT_EQ(child->position().x, 50);

  // With cleanup (of the parent's subtree): nothing is left to run on re-entry.
  parent->removeFromParent(true);
  scene->addChild(parent);
  step(0.5f);
  EXPECT_EQ(log.size(), 1u);
  EXPECT_EQ(fired, 1);
  // The re-entry step changes nothing. The update, timer and action were all removed by cleanup
  // rather than merely paused.
  EXPECT_FLOAT_EQ(child->position().x, 50);
  EXPECT_EQ(child->numberOfRunningActions(), 0u);
  EXPECT_FALSE(director().scheduler().isUpdateScheduled(*child));
}

TEST_F(NodeStageTest, DestroyedNodeLeavesNothingScheduled) {
  size_t before = director().scheduler().timerCount();
  {
    auto node = Node::create();
    scene->addChild(node);
    node->scheduleUpdate();
    node->schedule([](engine::Timer&) {}, 1);
    node->runAction(engine::MoveBy::create(1, {1, 1}));
    // The node leaves paused rather than cleaned up, so its update, timer and action are still
    // registered when it is destroyed at the end of this scope.
    node->removeFromParent(false);
  }
  EXPECT_EQ(director().scheduler().scheduledUpdateCount(), 0u);
  // Destruction itself must drop the node's entries, returning the timer count to its earlier
  // value.
  EXPECT_EQ(director().scheduler().timerCount(), before);
  step(1);  // would touch freed memory (under ASan) if anything were left
}

}  // namespace
