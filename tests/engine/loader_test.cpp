/*
 * Checks that the scene loader builds what a scene file says and refuses a broken one with a
 * message that leads to the mistake. The cases write small JSON files into a temporary assets
 * folder through SceneFiles, load them with a TestWorld and look at the built objects or at
 * loadError. Probe is registered like a game behaviour, so the scenes can name its type, fields
 * and operation. The last case loads the real mainScene instead.
 */
#include "engine/scene/loader.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <fstream>
#include <string>

#include "engine/scene/registry.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

// A behaviour with one field of each kind the checks care about.
class Probe final : public Behaviour {
  ER_BEHAVIOUR(Probe)

 public:
  int count = 0;
  ObjRef other;
  std::vector<Picture> pictures;
  void Fields(FieldVisitor& v) override {
    v("count", count);
    v("other", other);
    v("pictures", pictures);
  }
  void Poke() { ++count; }
};

ER_REGISTER(Probe) {
  ops.Add("Poke", &Probe::Poke);
}

// Scene files written into a fresh assets folder for each case.
class SceneFiles {
 public:
  // The process id keeps parallel test runs apart and the counter keeps the cases of one run
  // apart; remove_all clears what an earlier process with the same id may have left.
  SceneFiles()
      : root_(std::filesystem::temp_directory_path() /
              ("er-scenes-" + std::to_string(::getpid()) + "-" + std::to_string(counter_++))) {
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "scenes");
    std::filesystem::create_directories(root_ / "pictures");
    // The one picture that exists; a scene naming another file, such as gone.svg, has a missing
    // picture.
    std::ofstream(root_ / "pictures" / "dot.svg") << "<svg/>";
  }
  ~SceneFiles() { std::filesystem::remove_all(root_); }
  // The temporary stream closes at the end of the statement, so the text is in the file before the
  // scene is loaded.
  void Write(const std::string& file, const std::string& text) { std::ofstream(root_ / "scenes" / file) << text; }
  [[nodiscard]] Assets assets() const { return Assets{root_}; }

 private:
  static inline int counter_ = 0;
  std::filesystem::path root_;
};

std::string Scene(const std::string& objects) {
  return R"({"scene": "s", "objects": [)" + objects + "]}";
}

struct BadScene {
  const char* what;
  std::string mainFile;
  std::string includedFile;  // "" when the scene has one file
  std::vector<std::string> mentions;
};

class BrokenSceneTest : public ::testing::TestWithParam<BadScene> {};

// The mentions are searched one by one, so the wording around them may change freely, but the
// file, object path and field that a case lists have to stay in the message.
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

// In the first case the stray comma sits on the third line of part.json, and the message has to
// name that file, not the s.json that includes it. Object paths are given from the root, as in
// Canvas/lamp.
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
        BadScene{"include with a path", Scene(R"({"include": "../secret.json"})"), "", {"without folders"}},
        BadScene{
            "unknown object key", Scene(R"({"name": "a", "colour": [1, 1, 1]})"), "", {"object a", "field 'colour'"}}),
    [](const ::testing::TestParamInfo<BadScene>& info) {
      std::string name;
      for (const char* c = info.param.what; *c != 0; ++c) {
        // GoogleTest allows only letters, digits and underscores here, and the names must differ:
        // "unknown field" becomes unknown_field. The cast is needed because isalnum is undefined
        // for negative char values.
        name += std::isalnum(static_cast<unsigned char>(*c)) != 0 ? *c : '_';
      }
      return name;
    });

TEST(Loader, RefusesJsonNestedDeeperThanTheCap) {
  SceneFiles files;
  std::string deep;
  // The brackets are never closed, so the expected message shows that the depth cap stopped the
  // parser before it reached the end of the text. Recursion this deep without a cap could exhaust
  // the stack.
  for (int i = 0; i < 100000; ++i) {
    deep += "[";
  }
  files.Write("s.json", R"({"scene": "s", "objects": )" + deep);
  test::TestWorld t(files.assets());
  EXPECT_FALSE(t.Load("s"));
  EXPECT_NE(t.loadError.find("nested deeper than"), std::string::npos) << t.loadError;
}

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
  // Indexes count from 0 among children of the same name, so b[1] is the second b; it is the
  // inactive one, which the next check confirms.
  EXPECT_EQ(probe->other.get(), t->FindByPath("a/b[1]"));
  EXPECT_FALSE(probe->other->ActiveSelf());
  EXPECT_EQ(a->localScale, (Vec3{2, 2, 2}));
  EXPECT_FLOAT_EQ(a->image->color.a, 0.5F);
  t.Frames(1);
  t.Tap(*a);
  // The scene sets count to 3, and the tap runs Poke through the onClick binding.
  EXPECT_EQ(probe->count, 4);
}

TEST(Loader, TheRealSceneLoads) {
  // No assets folder is passed in, so a mistake in the real scene shows up here with the loader's
  // own message.
  test::TestWorld t;
  ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
  EXPECT_NE(t->FindActive("content"), nullptr);
  EXPECT_NE(t->FindActive("nouse"), nullptr);
  EXPECT_NE(t->FindActive("Scroll View"), nullptr);
  EXPECT_NE(t->FindActive("top"), nullptr);
}

}  // namespace
}  // namespace er
