/*
 * Steps a spider through three places on one axis, asks for the group's badge when every spider
 * stands at its key, and lets the stick be taken into the bag. A tap sets state 1, which shuts out
 * further taps until EndWriggle returns it to 0. Meanwhile a tween moves the object, and its
 * completion runs GetBadge. Move and wriggle run side by side, and neither waits for the other.
 */
#include "game/east/spiders.hpp"

#include "engine/scene/registry.hpp"
#include "engine/scene/world.hpp"
#include "game/room/audio_manager.hpp"
#include "game/room/bag.hpp"
#include "game/room/image_animation.hpp"
#include "game/shell/badges.hpp"

namespace er {

ER_REGISTER(EastSpider) {
  ops.Add("Excute", &EastSpider::Excute);
}
ER_REGISTER(EastStick) {
  ops.Add("OnClick", &EastStick::OnClick);
}

namespace {
constexpr int kPlaces = 3;
constexpr double kMoveSeconds = 1.0;
constexpr double kSqueakDelay = 0.3;
constexpr int kWrigglePasses = 2;
constexpr int kBadge = 2;
}  // namespace

void EastSpider::Fields(FieldVisitor& v) {
  v("spider", spider);
  v("axial", axial);
  v("positionState", positionState);
  v("key", key);
  v("spiderList", spiderList);
  v("badge", badge);
  v("gapy", gapy);
  v("gapx", gapx);
  v("origin", origin);
}

float EastSpider::PlaceOf(int p) const {
  // With origin 100 and gapy 250 on the y axis, place 2 lies at 100 + 250 * 2 = 600.
  return origin + static_cast<float>((Vertical() ? gapy : gapx) * p);
}

void EastSpider::Start() {
  SetState(0, false);
  Vec3& at = gameObject().localPosition;
  // The scene's coordinate must be read before the next line overwrites it, or the offset of
  // positionState would be counted into place 0.
  origin = Vertical() ? at.y : at.x;
  (Vertical() ? at.y : at.x) = PlaceOf(positionState);
}

void EastSpider::Excute() {
  if (state != 0) {
    return;
  }
  StartRoutine(SqueakSoon());
  SetState(1, false);
  auto* picture = spider ? spider->Get<EnvItem>() : nullptr;
  if (picture != nullptr) {
    picture->IncreaseState(false);
  }
  // Places run 0, 1, 2 and back to 0. The value changes before the tween starts, so Check judges a
  // spider by where it is heading, not by where it is drawn.
  positionState = (positionState + 1) % kPlaces;
  // A move still under way gives way to the new one, from where the spider is.
  world().tweens().Kill(move_);
  ObjRef self(&gameObject());
  move_ = world().StartTween({.target = self,
                              .property = Vertical() ? TweenProperty::LocalPositionY : TweenProperty::LocalPositionX,
                              .to = {PlaceOf(positionState)},
                              .duration = kMoveSeconds,
                              .onComplete = [self] {
                                if (auto* s = self ? self->Get<EastSpider>() : nullptr) {
                                  s->GetBadge();
                                }
                              }});
  // The range is looked up for the picture's state after the increase above, the one whose frames
  // are about to play.
  const bool wriggles = picture != nullptr && spider->Get<EnvItemImage>() != nullptr &&
                        spider->Get<EnvItemImage>()->Range(picture->state).has_value();
  if (!wriggles) {
    // Without wriggle pictures nothing would end the wriggle: the spider would
    // never take a tap again.
    EndWriggle();
    return;
  }
  PlayImageList(spider.get(), 0, kWrigglePasses, 333, [self] {
    if (auto* s = self ? self->Get<EastSpider>() : nullptr) {
      s->EndWriggle();
    }
  });
}

void EastSpider::EndWriggle() {
  SetState(0, false);
  if (auto* picture = spider ? spider->Get<EnvItem>() : nullptr) {
    picture->SetState(0, false);
    PlayImageList(spider.get());
  }
}

Routine EastSpider::SqueakSoon() {
  co_await Wait(kSqueakDelay);
  PlaySfx(world(), "spider");
}

void EastSpider::GetBadge() {
  // An empty reference, or an object without an EastSpider, withholds the badge just as a
  // misplaced spider does. The Check after the loop covers a list that leaves this spider out.
  for (const ObjRef& other : spiderList) {
    const auto* s = other ? other->Get<EastSpider>() : nullptr;
    if (s == nullptr || !s->Check()) {
      return;
    }
  }
  if (!Check()) {
    return;
  }
  if (auto* badges = badge ? badge->Get<BadgeControl>() : nullptr) {
    badges->Excute(kBadge);
  }
}

void EastStick::Fields(FieldVisitor& v) {
  v("stick", stick);
  v("bag", bag);
}

void EastStick::Start() {
  // A stick loaded as taken goes through the same Remove as one just tapped.
  if (state == 1) {
    Remove();
  }
}

void EastStick::OnClick() {
  if (state != 0) {
    return;
  }
  if (TakeIntoBag(*this, "stick", bag, stick, &gameObject(), 1)) {
    Remove();
  }
}

}  // namespace er
