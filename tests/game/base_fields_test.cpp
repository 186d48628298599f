#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/scene/fields_json.hpp"
#include "engine/scene/registry.hpp"
#include "game/room/env_item.hpp"
#include "tests/support/test_world.hpp"

namespace er {
namespace {

std::set<std::string> FieldNames(Behaviour& b) {
  FieldsToJson writer([](const GameObject*) { return Json(); });
  b.VisitFields(writer);
  std::set<std::string> names;
  for (const auto& [name, value] : writer.Result().items()) {
    names.insert(name);
  }
  return names;
}

// An item that declares only its own field, as every subclass does.
class OwnFieldOnly final : public EnvItem {
  ER_BEHAVIOUR(OwnFieldOnly)

 public:
  int extra = 0;
  void Fields(FieldVisitor& v) override { v("extra", extra); }
};

// The saved state and its key reach the loader, clone and the dump whatever
// a subclass's own declaration says.
TEST(BaseFields, AnItemDeclaringOnlyItsOwnFieldStillCarriesTheItemsFields) {
  OwnFieldOnly item;
  const std::set<std::string> expected{"state", "StoreState", "ViewState", "clickSound", "storeKey", "extra"};
  EXPECT_EQ(FieldNames(item), expected);
}

// Every registered type carries every field of each registered type it is built on.
TEST(BaseFields, EveryRegisteredTypeCarriesTheFieldsOfTheTypesItBuildsOn) {
  test::TestWorld t;
  // Each behaviour sits on a switched-off object of its own, so none of them runs.
  auto make = [&t](const BehaviourType& type) -> Behaviour& {
    GameObject& holder = t.Root(type.name);
    holder.SetActive(false);
    return holder.AddBehaviour(type.make());
  };
  const auto& types = TypeRegistry::Global().All();
  int pairs = 0;
  for (const auto& [derivedName, derived] : types) {
    Behaviour& made = make(derived);
    const std::set<std::string> own = FieldNames(made);
    for (const auto& [baseName, base] : types) {
      if (baseName == derivedName || base.isA == nullptr || !base.isA(made)) {
        continue;
      }
      ++pairs;
      for (const std::string& field : FieldNames(make(base))) {
        EXPECT_TRUE(own.contains(field)) << derivedName << " is built on " << baseName << " but lacks its field "
                                         << field;
      }
    }
  }
  // The room's items build on EnvItem, so the check has something to compare.
  EXPECT_GT(pairs, 0);
}

}  // namespace
}  // namespace er
