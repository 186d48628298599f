/*
 * Builds small object trees in a test world, moves its clock by hand and checks what lifecycle
 * steps, routines, tweens and pointer presses did. Recorders made by the fixture write to one
 * shared journal, so a single list shows the order of steps across objects. Tests that use it set
 * up the tree first, then wake the root, then run frames, clearing the journal where earlier lines
 * would get in the way. Tweens, clones, destruction and reparenting are checked on the objects
 * themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/registry.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

// Writes each lifecycle and pointer step it sees into a shared journal.
class Recorder final : public Behaviour {
  ER_BEHAVIOUR(Recorder)

 public:
  // Null until Make sets it; until then Note writes nothing.
  std::vector<std::string>* journal = nullptr;
  ObjRef other;
  void Fields(FieldVisitor& v) override { v("other", other); }
  void Awake() override { Note("awake"); }
  void Start() override { Note("start"); }
  [[nodiscard]] bool HasUpdate() const override { return true; }
  void Update() override { ++updates; }
  int updates = 0;
  [[nodiscard]] bool HandlesPointer() const override { return true; }
  void OnPointerDown() override { Note("down"); }
  void OnPointerUp() override { Note("up"); }
  void OnPointerClick() override { Note("click"); }

  // step0 is written before the first wait, so it appears without a frame passing. The tests end
  // the routine during the second wait, so step2 must not appear.
  Routine Steps() {
    Note("step0");
    co_await Wait(0.05);
    Note("step1");
    co_await Wait(1.0);
    Note("step2");
  }

 private:
  // The object's name comes first, so steps of several objects can share one journal.
  void Note(const std::string& what) {
    if (journal != nullptr) {
      journal->push_back(gameObject().name + ":" + what);
    }
  }
};

ER_REGISTER(Recorder) {}

// Keeps the journal's order. The colon is part of the match, so the whole step name must agree:
// "start" picks "a:start" but not "a:restart".
std::vector<std::string> Only(const std::vector<std::string>& all, const std::string& what) {
  std::vector<std::string> out;
  for (const auto& e : all) {
    if (e.ends_with(":" + what)) {
      out.push_back(e);
    }
  }
  return out;
}

class WorldTest : public ::testing::Test {
 protected:
  // Tests call this before waking the root, so the journal is in place when Awake runs.
  Recorder& Make(GameObject& o) {
    auto& r = t.Add<Recorder>(o);
    r.journal = &journal;
    return r;
  }
  test::TestWorld t;
  // Members are destroyed in reverse order, so the journal goes before the world. A Recorder step
  // that wrote during teardown would use a dead vector.
  std::vector<std::string> journal;
};

TEST_F(WorldTest, CreationStepsAllRunBeforeFirstFrameStepsAndLaterObjectsStartNextFrame) {
  GameObject& root = t.Root("root");
  Make(root);
  GameObject& a = root.AddChild("a");
  Make(a);
  GameObject& later = root.AddChild("later");
  // Switched off before the wake, so it misses both the first awake pass and the first start pass.
  later.SetActive(false);
  Make(later);
  t.Wake(root);
  EXPECT_EQ(journal, (std::vector<std::string>{"root:awake", "a:awake"}));
  t.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"root:awake", "a:awake", "root:start", "a:start"}));
  EXPECT_EQ(root.Get<Recorder>()->updates, 1);
  journal.clear();
  later.SetActive(true);
  // Awake runs inside SetActive itself, while Start waits for the next frame.
  EXPECT_EQ(journal, (std::vector<std::string>{"later:awake"}));
  t.Frames(1);
  EXPECT_EQ(Only(journal, "start"), (std::vector<std::string>{"later:start"}));
}

TEST_F(WorldTest, RoutinesWaitOnFrameTimeAndStopWithTheirOwner) {
  GameObject& root = t.Root("r");
  auto& r = Make(root);
  t.Wake(root);
  t.Frames(1);
  journal.clear();
  RoutineHandle h = r.StartRoutine(r.Steps());
  EXPECT_EQ(journal, (std::vector<std::string>{"r:step0"}));
  // Two frames are about 0.033 s, still short of the 0.05 s wait.
  t.Frames(2);
  EXPECT_TRUE(Only(journal, "step1").empty());
  t.Frames(1);  // 3 frames = 0.05 s
  EXPECT_EQ(Only(journal, "step1").size(), 1U);
  // Stopping also empties the caller's handle. The 2 s that follow outlast the routine's 1 s wait,
  // so a routine still running would have written step2.
  r.StopRoutine(h);
  EXPECT_FALSE(h);
  t.Wait(2);
  EXPECT_TRUE(Only(journal, "step2").empty());

  // This second run is never stopped by hand: destroying its owner has to end it, and the count of
  // 0 shows it is removed rather than left waiting.
  r.StartRoutine(r.Steps());
  root.Destroy();
  t.Wait(2);
  EXPECT_TRUE(Only(journal, "step2").empty());
  EXPECT_EQ(t->routines().Count(), 0U);
}

TEST_F(WorldTest, TweensOnOnePropertyRunSideBySideAndTheLaterStartedWins) {
  GameObject& o = t.Root("o");
  o.image.emplace();
  o.image->color = {1, 1, 1, 0};
  int done = 0;
  t->StartTween(
      {.target = &o, .property = TweenProperty::Color, .to = {1, 1, 1, 1}, .duration = 0.3, .onComplete = [&done] {
         ++done;
       }});
  // Starts and ends at alpha 0, so it changes nothing by itself. An alpha of exactly 0 halfway
  // shows that it overrides the first tween, which is heading for 1.
  t->StartTween(
      {.target = &o, .property = TweenProperty::Color, .to = {1, 1, 1, 0}, .duration = 0.3, .onComplete = [&done] {
         ++done;
       }});
  t.Wait(0.15);
  EXPECT_FLOAT_EQ(o.image->color.a, 0.0F);
  t.Wait(0.15);
  // The overridden tween still runs to its end and calls its onComplete.
  EXPECT_EQ(done, 2);
  EXPECT_EQ(t->tweens().Count(), 0U);
}

TEST_F(WorldTest, TweenEasingLoopsAndYoyo) {
  GameObject& o = t.Root("o");
  t->StartTween({.target = &o,
                 .property = TweenProperty::LocalPositionX,
                 .to = {100},
                 .duration = 1.0,
                 .ease = Ease::Linear,
                 .loops = 2,
                 .loopKind = LoopKind::Yoyo});
  t.Wait(0.5);
  EXPECT_NEAR(o.localPosition.x, 50, 0.01);
  t.Wait(0.75);  // 1.25 s: a quarter of the way back
  EXPECT_NEAR(o.localPosition.x, 75, 0.01);
  // Now at 2.25 s, past the two loops of 1 s each: x rests where the way back ended and the tween
  // is gone.
  t.Wait(1);
  EXPECT_NEAR(o.localPosition.x, 0, 0.01);
  EXPECT_EQ(t->tweens().Count(), 0U);
  // 1 - (1 - 0.5)^2 = 0.75.
  EXPECT_NEAR(Eased(Ease::OutQuad, 0.5F), 0.75F, 1e-5);
}

TEST_F(WorldTest, PressGoesToTheTopmostClickableImageAndReleaseToThePressedObject) {
  GameObject& root = t.Root("root");
  GameObject& below = root.AddChild("below");
  GameObject& above = root.AddChild("above");
  GameObject& cover = root.AddChild("cover");  // drawn last, but lets clicks through
  for (GameObject* o : {&below, &above, &cover}) {
    o->size = {100, 100};
    o->image.emplace();
    o->image->clickable = o != &cover;
    Make(*o);
  }
  above.localPosition = {50, 0, 0};
  t.Wake(root);
  t.Frames(1);
  journal.clear();

  t.TapAt({60, 0});  // overlap: "above" is later in tree order
  EXPECT_EQ(journal, (std::vector<std::string>{"above:down", "above:up", "above:click"}));
  journal.clear();

  // The cover has the same place and size as "below", so it lies over this point too; not being
  // clickable, it lets the press through.
  t->PointerDown({-40, 0});
  t.Frames(1);
  t->PointerUp({500, 500});  // released elsewhere: the release still goes there, no click
  t.Frames(1);
  EXPECT_EQ(journal, (std::vector<std::string>{"below:down", "below:up"}));
}

// A press held still for the long-press time is a look, not a tap: it ends
// without a click, and until then (and without a long-press time) presses
// are taps as before. A resting window is woken when the press turns long.
TEST_F(WorldTest, ALongPressEndsWithoutAClick) {
  GameObject& root = t.Root("root");
  GameObject& button = root.AddChild("button");
  button.size = {100, 100};
  button.image.emplace();
  button.image->clickable = true;
  Make(button);
  t.Wake(root);
  t.Frames(1);

  // A longPress of 0 turns the feature off, so even a 2 s hold clicks. With 0.6 s, holding 0.55 s
  // is still a tap and 0.61 s is not.
  struct Case {
    double longPress;
    double held;
    bool clicks;
    bool longAtRelease;
  };
  // Held: the time from the frame of the press to the frame before the release.
  const Case cases[] = {
      {0.0, 2.0, true, false}, {0.6, 0.55, true, false}, {0.6, 0.61, false, true}, {0.6, 3.0, false, true}};
  // The cases share one world, so each must leave no press behind for the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "long press " << c.longPress << ", held " << c.held);
    t->SetLongPress(c.longPress);
    journal.clear();
    t->PointerDown({10, 0});
    t.Frames(1);
    EXPECT_FALSE(t->LongPressAt().has_value());
    if (c.longPress > 0.0) {
      // The next due time is when a resting window must wake, counted from the frame that took the
      // press.
      EXPECT_NEAR(t->NextDue(), t->Time() + c.longPress, 1e-6);
    }
    t.Advance(c.held);
    const auto at = t->LongPressAt();
    EXPECT_EQ(at.has_value(), c.longAtRelease);
    if (at) {
      EXPECT_FLOAT_EQ(at->x, 10.0F);
    }
    t->PointerUp({10, 0});
    t.Frames(1);
    EXPECT_FALSE(t->LongPressAt().has_value());
    EXPECT_EQ(Only(journal, "click").size(), c.clicks ? 1U : 0U);
    // The object hears the release even when the click is withheld.
    EXPECT_EQ(Only(journal, "up").size(), 1U);
  }
}

TEST_F(WorldTest, ContentScrolledOutOfAScrollViewCannotBeTapped) {
  GameObject& view = t.Root("view");
  view.size = {100, 100};
  GameObject& content = view.AddChild("content");
  view.scroll.emplace();
  view.scroll->content = &content;
  GameObject& inside = content.AddChild("inside");
  GameObject& outside = content.AddChild("outside");
  outside.localPosition = {0, -200, 0};
  for (GameObject* o : {&inside, &outside}) {
    o->size = {50, 50};
    o->image.emplace();
    o->image->clickable = true;
    Make(*o);
  }
  t.Wake(view);
  t.Frames(1);
  journal.clear();
  // Tapped first and expected to write nothing: any line from it would break the exact match
  // below.
  t.Tap(outside);
  t.Tap(inside);
  EXPECT_EQ(journal, (std::vector<std::string>{"inside:down", "inside:up", "inside:click"}));
}

TEST_F(WorldTest, CloneCopiesFieldsAndPointsInnerReferencesIntoTheCopy) {
  GameObject& root = t.Root("root");
  GameObject& box = root.AddChild("box");
  GameObject& lid = box.AddChild("lid");
  auto& outer = Make(box);
  // One reference points inside the cloned box and one outside it. The copy's first must lead to
  // its own lid, while the second must still lead to the original root.
  outer.other = &lid;
  auto& inner = Make(lid);
  inner.other = &root;
  t.Wake(root);
  GameObject& copy = t->Clone(box, root);
  ASSERT_EQ(copy.Children().size(), 1U);
  EXPECT_EQ(copy.Get<Recorder>()->other.get(), copy.Children()[0].get());
  EXPECT_EQ(copy.Children()[0]->Get<Recorder>()->other.get(), &root);
}

TEST_F(WorldTest, ADestroyedObjectIsGoneAtTheEndOfTheFrameAndReferencesEmpty) {
  GameObject& root = t.Root("root");
  GameObject& gone = root.AddChild("gone");
  // The reference does not keep the object alive; it turns empty once the object is gone.
  ObjRef ref(&gone);
  gone.Destroy();
  EXPECT_TRUE(ref);  // still there during the frame
  t.Frames(1);
  EXPECT_FALSE(ref);
  EXPECT_TRUE(root.Children().empty());
}

TEST_F(WorldTest, ReparentingKeepsTheOnScreenPositionWhenAsked) {
  GameObject& a = t.Root("a");
  a.localPosition = {100, 0, 0};
  a.localScale = {2, 2, 2};
  GameObject& b = t.Root("b");
  b.localPosition = {-50, 10, 0};
  GameObject& o = a.AddChild("o");
  o.localPosition = {10, 10, 0};
  const Vec3 before = o.WorldPosition();
  // The world position is 100 + 2 * 10 = 120 and 0 + 2 * 10 = 20. Under b, at (-50, 10) with scale
  // 1, that becomes the local position (170, 10).
  o.SetParent(&b, true);
  EXPECT_EQ(o.WorldPosition(), before);
  EXPECT_EQ(o.WorldScale(), (Vec3{2, 2, 2}));
  o.SetParent(&a, false);
  EXPECT_EQ(o.localPosition, (Vec3{170, 10, 0}));  // the local position is kept
}

}  // namespace
}  // namespace er
