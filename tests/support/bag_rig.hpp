#pragma once

#include <string>

#include "game/room/bag.hpp"
#include "tests/support/test_world.hpp"

namespace er::test {

// The inventory bar built in code below `canvas`: "Scroll View" with the bag
// as its scrolling content, the shelf holding every entry not in the bar, and
// the template of an empty slot. Add entries with Entry() before waking.
class BagRig {
 public:
  BagRig(TestWorld& t, GameObject& canvas) : t_(t) {
    GameObject& panel = canvas.AddChild("panel");
    panel.localPosition = {-830, 0, 0};
    panel.size = {680, 1080};
    scrollView = &panel.AddChild("Scroll View");
    scrollView->size = {220, 1060};
    scrollView->image = Image{.picture = "", .color = {1, 1, 1, 0}, .clickable = true};
    bagObject = &scrollView->AddChild("bag");
    bagObject->size = {220, 1060};
    bagObject->layout = Layout{.axis = Axis::Vertical, .spacing = 210, .origin = {0, 420}};
    scrollView->scroll = ScrollView{.content = bagObject, .axis = Axis::Vertical};
    bag = &t.Add<Bag>(*bagObject);
    shelf = &panel.AddChild("shelf");
    shelf->localPosition = {-5000, 0, 0};
    shelf->size = {200, 200};
    empty = &panel.AddChild("empty");
    empty->size = {200, 200};
    empty->image = Image{.picture = "slot.svg", .color = {1, 1, 1, 1}};
    empty->SetActive(false);
    bag->shelf = shelf;
    bag->empty = empty;
  }

  // A bag entry on the shelf, as the scene has them: a background, the
  // object's picture "img" and the selection mark "selected".
  GameObject& Entry(const std::string& name) {
    GameObject& entry = shelf->AddChild(name);
    entry.size = {200, 200};
    t_.Add<BagItem>(entry);
    entry.buttons.onClick.push_back({"BagItem.OnSelected", ObjRef(&entry), "BagItem", "OnSelected"});
    auto picture = [&entry](const std::string& child, const std::string& file, Vec2 size, float alpha, bool clickable) {
      GameObject& o = entry.AddChild(child);
      o.size = size;
      o.image = Image{.picture = file, .color = {1, 1, 1, alpha}, .clickable = clickable};
    };
    picture("bg", "slot.svg", {200, 200}, 1, false);
    picture("img", name + ".svg", {160, 160}, 1, true);
    picture("selected", "selected.svg", {200, 200}, 0, false);
    return entry;
  }

  static void Select(GameObject& entry) { entry.Get<BagItem>()->OnSelected(); }
  [[nodiscard]] bool InBag(const GameObject& entry) const { return entry.Parent() == bagObject; }
  [[nodiscard]] std::string Saved() const { return t_.store.GetString("bag", "<missing>"); }

  GameObject* scrollView = nullptr;
  GameObject* bagObject = nullptr;
  GameObject* shelf = nullptr;
  GameObject* empty = nullptr;
  Bag* bag = nullptr;

 private:
  TestWorld& t_;
};

}  // namespace er::test
