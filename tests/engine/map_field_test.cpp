/*
 * Checks that an IntListMap field survives a trip through JSON, refuses malformed input and is
 * copied by a clone. Write and Read run the holder's Fields through the JSON visitors directly, so
 * only the clone test needs a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/fields_json.hpp"
#include "engine/scene/registry.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

// A behaviour holding one map field, as the ceiling keeps its lines.
class MapHolder final : public Behaviour {
  ER_BEHAVIOUR(MapHolder)

 public:
  // Starts with entries, so a failed read that emptied the map would be noticed.
  IntListMap lines{{1, {}}, {2, {}}};
  void Fields(FieldVisitor& v) override { v("lines", lines); }
};

ER_REGISTER(MapHolder) {}

Json Write(MapHolder& holder) {
  FieldsToJson writer([](const GameObject*) { return Json(); });
  holder.Fields(writer);
  return writer.Result();
}

std::vector<std::string> Read(MapHolder& holder, const Json& in) {
  FieldsFromJson reader(in, [](const Json&, ObjRef&, const std::string&) {});
  holder.Fields(reader);
  return reader.Errors();
}

// Key 3 has an empty list, which must come back as an entry and not vanish.
TEST(MapField, WritesAJsonObjectKeyedByStringsAndReadsItBack) {
  MapHolder holder;
  holder.lines = {{1, {2, 6}}, {2, {1}}, {6, {1}}, {3, {}}};
  const Json out = Write(holder);
  EXPECT_EQ(out["lines"], Json::parse(R"({"1": [2, 6], "2": [1], "3": [], "6": [1]})"));

  MapHolder other;
  EXPECT_TRUE(Read(other, out).empty());
  EXPECT_EQ(other.lines, holder.lines);
}

// Each input must give exactly one error. "1x" starts like a number but is no whole key, and
// 4294967296 is 2^32, beyond a 32-bit int.
TEST(MapField, BadValuesAreNamedErrorsAndLeaveTheFieldAsItWas) {
  for (const char* bad : {R"([1, 2])", R"({"one": [2]})", R"({"1x": [2]})", R"({"1": 2})", R"({"1": [2.5]})",
                          R"({"1": ["2"]})", R"({"1": [4294967296]})", R"("1: 2")"}) {
    SCOPED_TRACE(bad);
    MapHolder holder;
    const IntListMap before = holder.lines;
    const auto errors = Read(holder, Json{{"lines", Json::parse(bad)}});
    ASSERT_EQ(errors.size(), 1U);
    EXPECT_NE(errors[0].find("field 'lines'"), std::string::npos) << errors[0];
    EXPECT_EQ(holder.lines, before);
  }
}

TEST(MapField, ACloneHasItsOwnCopyOfTheMap) {
  test::TestWorld t;
  GameObject& root = t.Root("root");
  GameObject& box = root.AddChild("box");
  auto& source = t.Add<MapHolder>(box);
  source.lines = {{1, {3, 5}}, {3, {1}}, {5, {1}}};
  t.Wake(root);
  GameObject& copy = t->Clone(box, root);
  auto* copied = copy.Get<MapHolder>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->lines, source.lines);
  // Changing the source after cloning exposes a shared map: the copy must still hold 3 and 5 under
  // key 1.
  source.lines[1].clear();
  EXPECT_EQ(copied->lines.at(1), (std::vector<int>{3, 5}));
}

}  // namespace
}  // namespace er
