/*
 * Checks the scene loader by writing small JSON scenes into a throwaway assets folder, loading
 * them into a TestWorld and looking at either the refusal or the objects built. SceneFiles owns
 * the folder and Scene wraps object text into a whole file, while Probe supplies fields to fill
 * and an operation for buttons to call. Broken scenes run as one table through BrokenSceneTest;
 * the tests after it cover deep nesting, range limits, a very large scene, bindings and tap areas.
 * The last one loads mainScene without a SceneFiles folder.
 */
#include "engine/scene/loader.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input/pointer.hpp"
#include "engine/scene/registry.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

// A behaviour with one field of each kind the checks care about.
class Probe final : public Behaviour {
  ER_BEHAVIOUR(Probe)

 public:
  int count = 0;
  // The 64-bit partner of count: 4294967295 is refused there but would fit here, so each width has
  // its limit tested on its own field.
  std::int64_t total = 0;
  float speed = 0;
  std::vector<int> steps;
  ObjRef other;
  std::vector<Picture> pictures;
  void Fields(FieldVisitor& v) override {
    v("count", count);
    v("total", total);
    v("speed", speed);
    v("steps", steps);
    v("other", other);
    v("pictures", pictures);
  }
  void Poke() { ++count; }
};

// Scene files name the type and the operation as text, so a button can ask for Probe.Poke only
// because both are registered here; the table's Probe.Pokee has no such entry.
ER_REGISTER(Probe) {
  ops.Add("Poke", &Probe::Poke);
}

// Scene files written into a fresh assets folder for each case.
class SceneFiles {
 public:
  // The process id keeps test processes running side by side apart, and counter_ does the same for
  // instances within one process. Clearing the path first matters when an earlier process with the
  // same id left its folder behind. dot.svg is the only picture written, so the other picture
  // names in the table count as missing.
  SceneFiles()
      : root_(std::filesystem::temp_directory_path() /
              ("er-scenes-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "pictures");
    std::ofstream(root_ / "pictures" / "dot.svg") << "<svg/>";
  }
  // Each test declares its SceneFiles before its TestWorld, so the world is destroyed first and
  // its assets folder outlives it.
  ~SceneFiles() { std::filesystem::remove_all(root_); }
  // The temporary stream closes at the end of the statement, so the text is written out before a
  // Load that follows.
  void Write(const std::string& file, const std::string& text) { std::ofstream(root_ / "scenes" / file) << text; }
  [[nodiscard]] Assets assets() const { return Assets{root_}; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path root_;
};

// Inserts the objects' JSON as it stands, unchecked, which lets a test put broken text inside a
// sound frame. The scene name s matches the s.json that the tests write and load.
std::string Scene(const std::string& objects) {
  return R"({"scene": "s", "objects": [)" + objects + "]}";
}

struct BadScene {
  const char* what;
  std::string mainFile;
  std::string includedFile;  // "" when the scene has one file
  std::vector<std::string> mentions;
};

// GoogleTest finds this by argument-dependent lookup and prints the description instead of the
// struct's bytes.
void PrintTo(const BadScene& c, std::ostream* os) {
  *os << c.what;
}

class BrokenSceneTest : public ::testing::TestWithParam<BadScene> {};

// Mentions are checked with EXPECT, so one run reports every string the message lacks, not just
// the first.
TEST_P(BrokenSceneTest, IsRefusedWithAMessageNamingFileObjectAndField) {
  const BadScene& c = GetParam();
  SceneFiles files;
  files.Write("s.json", c.mainFile);
  if (!c.includedFile.empty()) {
    files.Write("part.json", c.includedFile);
  }
  test::TestWorld t(files.assets());
  EXPECT_FALSE(t.Load("s")) << c.what;
  for (const std::string& m : c.mentions) {
    EXPECT_NE(t.loadError.find(m), std::string::npos) << c.what << ": '" << m << "' not in: " << t.loadError;
  }
  // Nothing of the broken scene is left half-built.
  EXPECT_TRUE(t->Roots().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Loader, BrokenSceneTest,
    ::testing::Values(
        BadScene{"syntax error in an included file",
                 Scene(R"({"name": "Canvas", "children": [{"include": "part.json"}]})"),
                 "{\n  \"name\": \"wall\",\n  \"size\": [1, 2,]\n}",
                 {"assets/scenes/part.json", "syntax error at line 3"}},
        BadScene{"unknown behaviour type",
                 Scene(R"({"name": "Canvas", "children": [{"name": "lamp", "behaviours": [{"type": "Lampp"}]}]})"),
                 "",
                 {"assets/scenes/s.json", "object Canvas/lamp", "unknown behaviour type 'Lampp'"}},
        BadScene{"unknown field",
                 Scene(R"({"name": "a", "behaviours": [{"type": "Probe", "fields": {"cuont": 1}}]})"),
                 "",
                 {"assets/scenes/s.json", "object a", "field 'cuont'", "no such field"}},
        BadScene{"wrong value type",
                 Scene(R"({"name": "a", "behaviours": [{"type": "Probe", "fields": {"count": "three"}}]})"),
                 "",
                 {"object a", "field 'count'", "integer"}},
        BadScene{"dangling reference",
                 Scene(R"({"name": "a", "children": [{"name": "b", "behaviours": [{"type": "Probe",
                        "fields": {"other": "a/c"}}]}]})"),
                 "",
                 {"object a/b", "Probe.other", "no object at path 'a/c'"}},
        BadScene{"missing picture",
                 Scene(R"({"name": "a", "image": {"picture": "gone.svg"}})"),
                 "",
                 {"object a", "image.picture", "gone.svg"}},
        BadScene{
            "missing picture in a frame list",
            Scene(R"({"name": "a", "behaviours": [{"type": "Probe", "fields": {"pictures": ["dot.svg", "x.svg"]}}]})"),
            "",
            {"object a", "pictures", "x.svg"}},
        BadScene{"unknown operation",
                 Scene(R"({"name": "a", "buttons": {"onClick": "Probe.Pokee"}, "behaviours": [{"type": "Probe"}]})"),
                 "",
                 {"object a", "buttons.onClick", "Pokee"}},
        BadScene{"binding to an object without that behaviour",
                 Scene(R"({"name": "a", "buttons": {"onClick": "Probe.Poke"}})"),
                 "",
                 {"object a", "buttons.onClick", "carries no Probe"}},
        BadScene{"a number too large for a double in a behaviour field",
                 Scene(R"({"name": "a", "children": [{"name": "b", "behaviours": [{"type": "Probe",
                        "fields": {"speed": 1e400}}]}]})"),
                 "",
                 {"assets/scenes/s.json", "object a/b", "field 'speed'", "float"}},
        BadScene{"a negative number too large for a double in a position, in an included file",
                 Scene(R"({"name": "Canvas", "children": [{"include": "part.json"}]})"),
                 R"({"name": "wall", "position": [0, -1e400]})",
                 {"assets/scenes/part.json", "object Canvas/wall", "field 'position'"}},
        BadScene{"several numbers too large, each named",
                 Scene(R"({"name": "a", "scale": 1e999, "size": [1e400, 2], "image": {"color": [1, 1, 1, -1e400]}})"),
                 "",
                 {"object a", "field 'scale'", "field 'size'", "field 'image.color'"}},
        BadScene{"an image's reach that is negative or not a size",
                 Scene(R"({"name": "a", "image": {"reach": [-10, 120]},
                           "children": [{"name": "b", "image": {"reach": 120}}]})"),
                 "",
                 {"object a", "field 'image.reach'", "object a/b"}},
        BadScene{"a number beyond a float",
                 Scene(R"({"name": "a", "behaviours": [{"type": "Probe", "fields": {"speed": -3.5e38}}]})"),
                 "",
                 {"object a", "field 'speed'", "float"}},
        BadScene{"a float number in a text size beyond a float",
                 Scene(R"({"name": "a", "text": {"value": "x", "fontSize": 1e39}})"),
                 "",
                 {"object a", "field 'text.fontSize'"}},
        BadScene{"an integer beyond 32 bits",
                 Scene(R"({"name": "a", "behaviours": [{"type": "Probe", "fields": {"count": 4294967295}}]})"),
                 "",
                 {"object a", "field 'count'", "32-bit integer"}},
        BadScene{
            "an integer beyond 64 bits",
            Scene(R"({"name": "a", "behaviours": [{"type": "Probe", "fields": {"total": 18446744073709551615}}]})"),
            "",
            {"object a", "field 'total'", "64-bit integer"}},
        BadScene{"a list of integers with one beyond 32 bits",
                 Scene(R"({"name": "a", "behaviours": [{"type": "Probe", "fields": {"steps": [1, 2147483648]}}]})"),
                 "",
                 {"object a", "field 'steps'", "32-bit integers"}},
        BadScene{"a layout spacing that is no number",
                 Scene(R"({"name": "a", "layout": {"spacing": "wide"}})"),
                 "",
                 {"assets/scenes/s.json", "object a", "field 'layout.spacing'"}},
        BadScene{"a layout axis that is no axis name",
                 Scene(R"({"name": "a", "layout": {"axis": 5}})"),
                 "",
                 {"object a", "field 'layout.axis'"}},
        BadScene{"a layout origin that is a string",
                 Scene(R"({"name": "a", "layout": {"origin": "left"}})"),
                 "",
                 {"object a", "field 'layout.origin'"}},
        BadScene{"a layout spacing too large for a double",
                 Scene(R"({"name": "a", "layout": {"spacing": 1e400}})"),
                 "",
                 {"object a", "field 'layout.spacing'"}},
        BadScene{"an unknown layout key",
                 Scene(R"({"name": "a", "layout": {"gap": 3}})"),
                 "",
                 {"object a", "field 'layout.gap'"}},
        BadScene{"a scroll axis that is a number",
                 Scene(R"({"name": "a", "scroll": {"content": "a/b", "axis": 5}, "children": [{"name": "b"}]})"),
                 "",
                 {"object a", "field 'scroll.axis'"}},
        BadScene{"an unknown scroll key",
                 Scene(R"({"name": "a", "scroll": {"content": "a/b", "speed": 2}, "children": [{"name": "b"}]})"),
                 "",
                 {"object a", "field 'scroll.speed'"}},
        BadScene{"include with a path", Scene(R"({"include": "../secret.json"})"), "", {"without folders"}},
        BadScene{
            "unknown object key", Scene(R"({"name": "a", "colour": [1, 1, 1]})"), "", {"object a", "field 'colour'"}}),
    [](const ::testing::TestParamInfo<BadScene>& info) {
      // GoogleTest wants parameter names made of letters, digits and underscores, and each one
      // unique, so two descriptions must differ in more than punctuation. "unknown field" becomes
      // unknown_field.
      std::string name;
      for (const char* c = info.param.what; *c != 0; ++c) {
        // isalnum is undefined for a negative char, hence the cast.
        name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
      }
      return name;
    });

// The brackets are never closed, so the text is bad syntax as well; checking the message shows
// that the depth cap is what refused it.
TEST(Loader, RefusesJsonNestedDeeperThanTheCap) {
  SceneFiles files;
  std::string deep;
  for (int i = 0; i < 100000; ++i) {
    deep += "[";
  }
  // Scene is not used here because it would add closing brackets.
  files.Write("s.json", R"({"scene": "s", "objects": )" + deep);
  test::TestWorld t(files.assets());
  EXPECT_FALSE(t.Load("s"));
  EXPECT_NE(t.loadError.find("nested deeper than"), std::string::npos) << t.loadError;
}

// The integers are the exact ends of their types, and 3.4e38 lies just under a float's maximum of
// about 3.4028e38. Too small is treated unlike too large: 1e-400 is below what a double can hold
// and loads as 0, whereas 1e400 is refused in the table above.
TEST(Loader, NumbersAtTheEdgesOfTheirRangesLoad) {
  SceneFiles files;
  files.Write("s.json", Scene(R"({"name": "a", "position": [1e-400, -3.4e38],
      "behaviours": [{"type": "Probe", "fields": {"count": -2147483648, "total": 9223372036854775807,
                      "speed": 3.4e38, "steps": [2147483647, -2147483648]}}]})"));
  test::TestWorld t(files.assets());
  ASSERT_TRUE(t.Load("s")) << t.loadError;
  auto* probe = t->FindByPath("a")->Get<Probe>();
  EXPECT_EQ(probe->count, INT32_MIN);
  EXPECT_EQ(probe->total, INT64_MAX);
  EXPECT_FLOAT_EQ(probe->speed, 3.4e38F);
  EXPECT_EQ(probe->steps, (std::vector<int>{INT32_MAX, INT32_MIN}));
  EXPECT_EQ(t->FindByPath("a")->localPosition.x, 0.0F);
}

// A hundred thousand objects, most of them namesakes, built at test time:
// every one is there under the path the dump shows, and references reach
// them, the last one too.
TEST(Loader, AHundredThousandObjectsLoadWithTheirPaths) {
  SceneFiles files;
  constexpr int kCount = 100000;
  std::string children;
  children.reserve(kCount * 80);
  for (int i = 0; i < kCount; ++i) {
    // Each "p" points back at the "o" just before it.
    children += i % 2 == 0 ? std::string(R"({"name": "o"},)")
                           : R"({"name": "p", "behaviours": [{"type": "Probe", "fields": {"other": "a/o[)" +
                                 std::to_string(i / 2) + R"(]"}}], "children": [{"name": "q"}]},)";
  }
  // The extra child probe points at the q under the last p, a/p[49999], which is child 99999. It
  // also makes the child count kCount + 1.
  files.Write("s.json",
              Scene(R"({"name": "a", "layout": {"spacing": 2}, "children": [)" + children +
                    R"({"name": "probe", "behaviours": [{"type": "Probe", "fields": {"other": "a/p[49999]/q"}}]}]})"));
  test::TestWorld t(files.assets());
  ASSERT_TRUE(t.Load("s")) << t.loadError;
  GameObject* a = t->FindByPath("a");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->Children().size(), static_cast<std::size_t>(kCount + 1));
  // Indexes count namesakes, not children: the even children are the o's, so o[49999] is child 2 *
  // 49999 = 99998, or kCount - 2.
  GameObject* lastO = t->FindByPath("a/o[49999]");
  ASSERT_NE(lastO, nullptr);
  EXPECT_EQ(lastO, a->Children()[kCount - 2].get());
  // The spacing of 2 puts this child at 2 * 99998 = 199996, which a float holds exactly, so plain
  // equality works.
  EXPECT_EQ(lastO->localPosition.x, 2.0F * (kCount - 2));
  EXPECT_EQ(t->FindByPath("a/o[50000]"), nullptr);
  GameObject* probe = t->FindByPath("a/probe");
  ASSERT_NE(probe, nullptr);
  EXPECT_EQ(probe->Get<Probe>()->other.get(), a->Children()[kCount - 1]->Children()[0].get());
  // Odd children are the p's. ASSERT stops at the first wrong reference instead of printing up to
  // 50000 of them.
  for (int i = 1; i < kCount; i += 2) {
    const auto& p = a->Children()[static_cast<std::size_t>(i)];
    ASSERT_EQ(p->Get<Probe>()->other.get(), a->Children()[static_cast<std::size_t>(i - 1)].get()) << i;
  }
}

// The reference a/b[1] means the second child named b, which is inactive and must still be found.
// The single scale number fills all three axes, and the tap must travel through the onClick
// binding to Poke, raising the loaded count from 3 to 4.
TEST(Loader, BuildsObjectsFieldsReferencesAndBindings) {
  SceneFiles files;
  files.Write("s.json", Scene(R"({"name": "a", "position": [1, 2], "scale": 2, "size": [10, 20],
      "image": {"picture": "dot.svg", "color": [1, 0, 0, 0.5], "clickable": true},
      "buttons": {"onClick": "Probe.Poke"},
      "behaviours": [{"type": "Probe", "fields": {"count": 3, "other": "a/b[1]"}}],
      "children": [{"name": "b"}, {"name": "b", "active": false}]})"));
  test::TestWorld t(files.assets());
  ASSERT_TRUE(t.Load("s")) << t.loadError;
  GameObject* a = t->FindByPath("a");
  ASSERT_NE(a, nullptr);
  auto* probe = a->Get<Probe>();
  EXPECT_EQ(probe->count, 3);
  EXPECT_EQ(probe->other.get(), t->FindByPath("a/b[1]"));
  EXPECT_FALSE(probe->other->ActiveSelf());
  EXPECT_EQ(a->localScale, (Vec3{2, 2, 2}));
  EXPECT_FLOAT_EQ(a->image->color.a, 0.5F);
  t.Frames(1);
  t.Tap(*a);
  EXPECT_EQ(probe->count, 4);
}

// A small thing on the wall takes a fingertip: its reach widens where a tap
// finds it, scaled with the view like its picture, only while it takes clicks.
TEST(Loader, AnImagesReachWidensWhereATapFindsIt) {
  SceneFiles files;
  files.Write("s.json", Scene(R"({"name": "view", "scale": 2, "size": [1000, 500], "children": [
      {"name": "small", "size": [40, 40],
       "image": {"picture": "dot.svg", "clickable": true, "reach": [120, 60]},
       "buttons": {"onClick": "Probe.Poke"}, "behaviours": [{"type": "Probe"}]},
      {"name": "plain", "position": [200, 0], "size": [40, 40],
       "image": {"picture": "dot.svg", "clickable": true},
       "buttons": {"onClick": "Probe.Poke"}, "behaviours": [{"type": "Probe"}]}]})"));
  test::TestWorld t(files.assets());
  ASSERT_TRUE(t.Load("s")) << t.loadError;
  GameObject* small = t->FindByPath("view/small");
  GameObject* plain = t->FindByPath("view/plain");
  t.Frames(1);
  struct Case {
    Vec2 at;
    GameObject* hit;
  };
  // The view doubles everything: the picture spans 80 x 80, the reach 240 x 120.
  const Case cases[] = {
      {{0, 0}, small},    {{115, 0}, small}, {{0, 55}, small},         {{125, 0}, nullptr},
      {{0, 65}, nullptr}, {{400, 0}, plain}, {{400 + 45, 0}, nullptr},
  };
  // From its centre the reach ends at 120 across and 60 up, so 115 and 55 hit while 125 and 65
  // miss. The plain object sits at 200 * 2 = 400 and has no reach, so its picture ends at 440 and
  // 445 misses. The view has no image, so a point beside both children hits nothing.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.at.x << ", " << c.at.y);
    EXPECT_EQ(HitTest(t.world(), c.at), c.hit);
  }
  EXPECT_EQ(small->WorldRect().right, 40);  // the picture keeps its size
  // This point is outside the 80 x 80 picture but inside the reach, so the count shows that a
  // whole tap, not just HitTest, honours it.
  t.TapAt({110, -50});
  EXPECT_EQ(small->Get<Probe>()->count, 1);
  // With clicks off the same tap leaves the count at 1, and even the picture's centre no longer
  // hits.
  small->image->clickable = false;
  t.TapAt({110, -50});
  EXPECT_EQ(small->Get<Probe>()->count, 1);
  EXPECT_EQ(HitTest(t.world(), {0, 0}), nullptr);
}

// A field, reference or picture that the loader refuses in mainScene fails here with its message.
// FindActive also needs these objects to be active after loading, not merely present.
TEST(Loader, TheRealSceneLoads) {
  test::TestWorld t;
  ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
  EXPECT_NE(t->FindActive("content"), nullptr);
  EXPECT_NE(t->FindActive("nouse"), nullptr);
  EXPECT_NE(t->FindActive("Scroll View"), nullptr);
  EXPECT_NE(t->FindActive("top"), nullptr);
}

}  // namespace
}  // namespace er
