#include "engine/headless/dump.hpp"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_world.hpp"

namespace er {
namespace {

// Store values and log lines come from save files and the device: any bytes
// at all. The dump still comes out, as UTF-8, with U+FFFD for the bad ones.
TEST(Dump, BytesThatAreNotUtf8ComeOutReplaced) {
  test::TestWorld t;
  t.store.SetString("bag", "bulb\xff,match");
  t.store.SetString("\xc3", "cut short");
  t.store.SetString("fine", "caf\xc3\xa9");
  t.log.Error("save file sav\xfe.db opened");
  const Json dump = DumpState(t.world(), {t.audio, t.video, t.browser});
  const std::string text = DumpText(dump);
  const Json back = Json::parse(text, nullptr, false);
  ASSERT_FALSE(back.is_discarded()) << text;
  const std::string bad = "\xef\xbf\xbd";
  EXPECT_EQ(back["store"]["bag"], "bulb" + bad + ",match");
  EXPECT_EQ(back["store"][bad], "cut short");
  EXPECT_EQ(back["store"]["fine"], "caf\xc3\xa9");
  EXPECT_EQ(back["log"].back()["text"], "save file sav" + bad + ".db opened");
  EXPECT_EQ(Json::parse(DumpText(dump, 1)), back);
}

// A game adds top-level sections of its own; the engine's own names stay its own.
TEST(Dump, SectionsAGameAddsStandBesideTheEnginesOwn) {
  test::TestWorld t;
  auto& sections = t.world().Service<DumpSections>().sections;
  sections["hint"] = Json{{"step", "north lamp"}, {"tier", 2}};
  sections["store"] = "not the store";
  const Json dump = DumpState(t.world(), {t.audio, t.video, t.browser});
  EXPECT_EQ(dump["hint"]["step"], "north lamp");
  EXPECT_EQ(dump["hint"]["tier"], 2);
  EXPECT_TRUE(dump["store"].is_object());
  sections["hint"]["tier"] = 3;
  EXPECT_EQ(DumpState(t.world(), {t.audio, t.video, t.browser})["hint"]["tier"], 3);
}

}  // namespace
}  // namespace er
