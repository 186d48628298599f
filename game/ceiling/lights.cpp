/*
 * Lets the player join six ceiling bulbs with lines of light and keeps the joins as lists of
 * neighbours. The switch and the west lamp set two flags; with both set the ceiling reaches state
 * 1, in which OnSelect accepts taps. A working bulb passes its tap to the ceiling, which updates
 * the lists, the bulb states and the selected bulb, and redraws when a line changes. A join goes
 * into both bulbs' lists or neither, and the lists stay sorted with at most two entries.
 */
#include "game/ceiling/lights.hpp"

#include <algorithm>
#include <cctype>
#include <string>
#include <utility>

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"

namespace er {

ER_REGISTER(TopLight) {}
ER_REGISTER(TopBulb) {
  ops.Add("OnClick", &TopBulb::OnClick);
}

namespace {
constexpr int kRepairedBulb = 2;
constexpr int kMaxLines = 2;

void SetAlpha(GameObject* object, float alpha) {
  if (object != nullptr && object->image) {
    object->image->color = {1, 1, 1, alpha};
  }
}

std::string LineName(int a, int b) {
  return "line" + std::to_string(a) + std::to_string(b);
}

bool Holds(const std::vector<int>& list, int n) {
  return std::find(list.begin(), list.end(), n) != list.end();
}
}  // namespace

void TopLight::Fields(FieldVisitor& v) {
  v("northSwitch", northSwitch);
  v("westLight", westLight);
  v("lightConfig", lightConfig);
  v("currentSelect", currentSelect);
  v("switchOn", switchOn);
  v("finish", finish);
}

void TopLight::Start() {
  DrawLine();
  ListenToRoomLight(*this, northSwitch, westLight);
  ChangeInfo();
}

// "bulb2" gives 2. One digit is read, so "bulb12" would give 1. A name that leaves no leading
// digit gives 0, which is no key of the default lightConfig, so OnSelect drops it.
int TopLight::BulbNumber(const GameObject& bulb) {
  std::string name = bulb.name;
  for (auto at = name.find("bulb"); at != std::string::npos; at = name.find("bulb")) {
    name.erase(at, 4);
  }
  if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0])) == 0) {
    return 0;
  }
  return name[0] - '0';
}

TopBulb* TopLight::Bulb(int number) const {
  GameObject* child = gameObject().Child("bulb" + std::to_string(number));
  return child != nullptr ? child->Get<TopBulb>() : nullptr;
}

void TopLight::OnSwitch(bool v) {
  switchOn = v;
  Excute();
}

void TopLight::OnLampFinished() {
  finish = true;
  Excute();
}

void TopLight::Excute() {
  if (finish) {
    if (TopBulb* bulb = Bulb(kRepairedBulb)) {
      bulb->Fixed();
    }
  }
  state = switchOn && finish ? 1 : 0;
  ChangeInfo();
}

void TopLight::ChangeInfo() {
  if (state != 0 && state != 1) {
    return;
  }
  const auto alpha = static_cast<float>(state);
  SetAlpha(gameObject().Child("bg"), alpha);
  SetAlpha(gameObject().Child("ring"), alpha);
}

void TopLight::DrawLine() {
  GameObject* lines = gameObject().Child("line");
  if (lines == nullptr) {
    return;
  }
  SetAlpha(lines, 0);
  ForEachDepthFirst(*lines, [](GameObject& o) {
    if (o.ActiveInHierarchy()) {
      SetAlpha(&o, 0);
    }
  });
  for (const auto& [a, list] : lightConfig) {
    for (const int b : list) {
      // A join stands in both lists but has one picture, named with the lower number first: 1 and
      // 3 show line13 from bulb 1's list, and the entry in bulb 3's list is passed over.
      if (b > a) {
        SetAlpha(lines->Child(LineName(a, b)), 1);
      }
    }
  }
}

// Tapping 1, 3, 5 joins 1 to 3 and 3 to 5, leaving bulb 3 with {1, 5}. Tapping 3 again clears it:
// 1 and 5 have no line left and go back to state 1, as does 3, and the selection returns to 0 so
// that the next tap starts afresh.
void TopLight::OnSelect(GameObject* bulbObject) {
  if (state != 1 || bulbObject == nullptr) {
    return;
  }
  const int n = BulbNumber(*bulbObject);
  auto found = lightConfig.find(n);
  // Only the ceiling's own six bulbs can be joined.
  if (found == lightConfig.end()) {
    return;
  }
  const int prev = currentSelect;
  currentSelect = n;
  std::vector<int>& list = found->second;
  // Taken before any clearing: a tap that clears a full bulb still counts 2 here, which keeps the
  // join below from linking it to the previous bulb at once.
  const std::size_t count = list.size();
  auto* bulb = bulbObject->Get<TopBulb>();
  if (bulb != nullptr && bulb->state != 0) {
    bulb->SetState(2, false);
    bulb->ChangeInfo();
  }

  if (count >= kMaxLines) {
    // A bulb with two lines is cleared: both lines go, and each former
    // neighbour stays lit only while it still has a line.
    const std::vector<int> old = std::exchange(list, {});
    for (const int k : old) {
      std::erase(lightConfig[k], n);
      if (TopBulb* neighbour = Bulb(k); neighbour != nullptr && neighbour->state != 0) {
        neighbour->SetState(lightConfig[k].empty() ? 1 : 2, false);
        neighbour->ChangeInfo();
      }
    }
    if (bulb != nullptr && bulb->state != 0) {
      bulb->SetState(1, false);
      bulb->ChangeInfo();
    }
    DrawLine();
  }

  if (prev != 0 && prev != n && count + 1 <= kMaxLines && lightConfig.contains(prev)) {
    std::vector<int>& other = lightConfig[prev];
    std::vector<int>& mine = lightConfig[n];
    if (other.size() + 1 <= kMaxLines && !Holds(mine, prev) && !Holds(other, n)) {
      mine.push_back(prev);
      other.push_back(n);
      std::sort(mine.begin(), mine.end());
      std::sort(other.begin(), other.end());
      DrawLine();
    }
  }

  if (count >= kMaxLines) {
    currentSelect = 0;
  }
}

void TopBulb::Fields(FieldVisitor& v) {
  v("topLight", topLight);
}

void TopBulb::Start() {
  ChangeInfo();
}

void TopBulb::OnClick() {
  if (state == 0) {
    return;
  }
  if (auto* light = topLight ? topLight->Get<TopLight>() : nullptr) {
    light->OnSelect(&gameObject());
  }
}

void TopBulb::ChangeInfo() {
  if (state >= 0 && state <= 2) {
    PlayImageList(&gameObject());
  }
}

// Saved, unlike the lit and dark changes made by taps, so the repair outlasts a restart while the
// lines do not.
void TopBulb::Fixed() {
  SetState(1);
  ChangeInfo();
}

void TopBulb::Excute(bool select) {
  if (state == 0) {
    return;
  }
  SetState(select ? 2 : 1, false);
  ChangeInfo();
}

}  // namespace er
