/*
 * Checks hints at three levels: text conditions evaluated against the store, the JSON help book
 * with its error messages, and the lantern, card and ending in the loaded scene. The file tests
 * build their JSON from small helpers, write it to a temporary file and load it from there. The
 * room tests fill the store first and then restart, because the scene is rebuilt while the store
 * stays.
 */
#include "game/shell/help.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "game/shell/help_steps.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

TEST(HelpConditions, ReadTheStoreAsTheGameWritesIt) {
  test::TestWorld t;
  t.store.SetInt("north|wall|lamp", 1);
  t.store.SetInt("west|wall|lamp", -2);
  // paper10 stands before paper1 so that a search for mere text would be caught: "has" compares
  // whole entries between commas, "contains" any part of the value.
  t.store.SetString("bag", "paper10,paper1,seed");
  // Names run together without commas, so only "contains" can find one of them.
  t.store.SetString("handExchage", "bluegemyellowgem");
  t.store.SetInt("notebook|crystal 1", 1);
  struct Case {
    const char* condition;
    bool holds;
  };
  const Case cases[] = {
      {"north|wall|lamp >= 1", true},
      {"north|wall|lamp > 1", false},
      {"north|wall|lamp == 1", true},
      {"north|wall|lamp != 1", false},
      {"west|wall|lamp < 0", true},
      {"west|wall|lamp <= -2", true},
      {"missing|key >= 1", false},  // a missing key reads as 0
      {"missing|key == 0", true},
      {"bag has paper1", true},
      {"bag has paper", false},  // a whole entry, not a part of one
      {"bag has paper10", true},
      {"bag contains paper", true},
      {"handExchage contains yellowgem", true},
      {"handExchage contains purplegem", false},
      {"notebook|crystal 1 >= 1", true},  // keys may hold spaces
      {"notebook|crystal 2 >= 1", false},
      {"bag ~ paper1", false},  // not a condition at all
      {"nonsense", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ConditionHolds(t.world(), c.condition), c.holds) << c.condition;
  }
}

// Loads help books from text. The message of the latest load stays in "error" for the test to look
// at.
class HelpFileTest : public ::testing::Test {
 protected:
  std::optional<HelpBook> Read(const std::string& content) {
    const auto file =
        std::filesystem::temp_directory_path() /
        ("er-help-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()) + ".json");
    {
      // The inner block closes the stream, so the whole text is on disk before it is loaded.
      std::ofstream out(file);
      out << content;
    }
    // Keeps a message from an earlier case from passing as this one's.
    error.clear();
    auto book = LoadHelpBook(file.string(), error);
    std::filesystem::remove(file);
    return book;
  }
  std::string error;
};

// One step as JSON. "extra" follows the last field and must bring its own leading comma; "needs"
// is pasted in as a raw JSON array.
std::string Hint(const std::string& id, const std::string& extra, const std::string& needs = "[]") {
  return R"({"id": ")" + id + R"(", "wall": "north", "target": "Canvas/x", "done": ["a >= 1"], "needs": )" + needs +
         R"(, "tiers": ["one", "two", "three"])" + extra + "}";
}

// Replaces the first match only. The text must contain "from": without a match, replace throws
// std::out_of_range.
std::string Swap(std::string text, const std::string& from, const std::string& to) {
  return text.replace(text.find(from), from.size(), to);
}

// Wraps the hints, joined by commas, in a single table row, beside one valid notebook entry.
std::string File(const std::string& hints) {
  return R"({"walkthrough": [{"text": ["# W"]}, {"table": [{"step": "s", "does": "", "gives": "", "clue": "",
             "hints": [)" +
         hints + R"(]}]}], "notebook": [{"id": "n", "text": "seen", "seen": ["@view == north"]}]})";
}

TEST_F(HelpFileTest, TheStepsComeFromTheWalkthroughsRows) {
  const auto book =
      Read(File(Hint("first", "") + "," + Hint("second", R"(, "badge": true)", R"(["first", "b >= 2"])")));
  ASSERT_TRUE(book) << error;
  ASSERT_EQ(book->steps.size(), 2U);
  // A need may be another step's id or a condition on the store, and both are kept as written.
  EXPECT_EQ(book->steps[1].needs, (std::vector<std::string>{"first", "b >= 2"}));
  EXPECT_TRUE(book->steps[1].badge);
  EXPECT_EQ(book->steps[0].tiers[2], "three");
  ASSERT_EQ(book->notebook.size(), 1U);
  EXPECT_EQ(book->notebook[0].text, "seen");
}

// A broken file says which step and which field.
TEST_F(HelpFileTest, ABrokenFileNamesTheStepAndTheField) {
  struct Case {
    std::string content;
    std::string says;
  };
  // A message names the step, then the offending text or reason in brackets where there is one,
  // then the field. In the "nowhere" row the need is neither a known step nor a condition.
  const Case cases[] = {
      {"{", "not a JSON object"},
      {R"({"notebook": []})", "field \"walkthrough\""},
      {File(R"({"id": "x", "wall": "north", "done": ["a >= 1"], "needs": [], "tiers": ["1", "2", "3"]})"),
       "step x: field \"target\""},
      {File(Swap(Hint("x", ""), R"(["one", "two", "three"])", R"(["one", "two"])")), "step x: field \"tiers\""},
      {File(Swap(Hint("x", ""), "a >= 1", "a is 1")), "step x (\"a is 1\"): field \"done\""},
      {File(Hint("x", "", R"(["nowhere"])")), "step x (\"nowhere\"): field \"needs\""},
      {File(Hint("x", "") + "," + Hint("x", "")), "step x (named twice): field \"id\""},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(Read(c.content)) << c.content;
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
    EXPECT_NE(error.find("er-help-"), std::string::npos) << "names the file: " << error;
  }
  EXPECT_FALSE(LoadHelpBook("/nonexistent/steps.json", error));
  EXPECT_NE(error.find("/nonexistent/steps.json: cannot be read"), std::string::npos) << error;
}

// The shipped room: hints switched off hide the lantern and hint at nothing;
// the ending counts each step a hint was read for once, whatever its tier.
class HintsInTheRoom : public ::testing::Test {
 protected:
  void Launch() {
    t.store.SetInt("startvideo", 1);
    t.Restart();
    ASSERT_TRUE(t.Load("mainScene")) << t.loadError;
    t.Frames(2);
  }
  // Looked up on each call, because a restart replaces the scene; do not hold the reference across
  // Launch.
  HintBook& Book() { return *t->FindByPath("Canvas/help")->Get<HintBook>(); }
  test::TestWorld t;
};

TEST_F(HintsInTheRoom, TheSwitchHidesTheLanternAndTheHint) {
  Launch();
  EXPECT_TRUE(t->FindByPath("Canvas/help/lantern")->ActiveSelf());
  EXPECT_EQ(Book().step, "north lamp");
  // Switched off while the room is running: one frame is enough, without a restart.
  t.store.SetInt("hints", 0);
  t.Frames(1);
  EXPECT_FALSE(t->FindByPath("Canvas/help/lantern")->ActiveSelf());
  EXPECT_EQ(Book().step, "");
  // Called directly, since the hidden lantern cannot be tapped; the card must stay away even so.
  Book().Open();
  EXPECT_FALSE(t->FindByPath("Canvas/hintcard")->ActiveSelf());
}

TEST_F(HintsInTheRoom, TheEndingCountsTheStepsHintedAt) {
  struct Case {
    std::vector<std::pair<std::string, int>> read;
    const char* says;
  };
  // The number stored is the tier read, not a count: tier 3 of one step is still 1 hint. In the
  // last row the notebook key is left out, so two steps make 2 hints.
  const Case cases[] = {
      {{}, "finished without a hint"},
      {{{"hints|north lamp", 3}}, "finished with 1 hint"},
      {{{"hints|north lamp", 1}, {"hints|broom", 2}, {"notebook|moons", 1}}, "finished with 2 hints"},
  };
  for (const Case& c : cases) {
    // The store survives the restart in Launch, so without this the hints of one case would be
    // counted in the next.
    t.store.DeleteAll();
    for (const auto& [key, tier] : c.read) {
      t.store.SetInt(key, tier);
    }
    t.store.SetInt("end", 1);
    Launch();
    // The ending and its fifth frame are switched on by hand instead of being waited for.
    t->FindByPath("Canvas/end")->SetActive(true);
    t->FindByPath("Canvas/end/frame5")->SetActive(true);
    t.Frames(2);
    EXPECT_EQ(t->FindByPath("Canvas/end/frame5/hints")->text->value, c.says);
  }
}

}  // namespace
}  // namespace er
