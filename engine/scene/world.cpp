/*
 * Runs the scene tree frame by frame, and swaps, searches and copies its objects. Step advances
 * the clock, then runs queued first-frame steps, media, pointer input, updates, tweens and
 * routines; destruction and a requested scene load wait for EndOfFrame, after the frame's walks
 * over the tree are done. The queues for starts, input and destruction are moved out before they
 * are worked through, so what gets added meanwhile waits for a later pass. Queued starts and
 * destructions hold an ObjRef, checked before use because the object may be gone by then.
 */
#include "engine/scene/world.hpp"

#include <algorithm>
#include <map>

#include "engine/input/pointer.hpp"
#include "engine/scene/fields_json.hpp"
#include "engine/scene/loader.hpp"
#include "engine/scene/paths.hpp"
#include "engine/scene/registry.hpp"

namespace er {

World::World(Platform platform, KeyValueStore& store, Log& log, Assets assets)
    : platform_(platform), store_(store), log_(log), assets_(std::move(assets)) {}

World::~World() {
  // Objects go before the services their behaviours may still talk to.
  pendingStarts_.clear();
  roots_.clear();
}

std::optional<SceneError> World::LoadScene(const std::string& name) {
  auto loaded = LoadSceneFiles(*this, name);
  if (auto* error = std::get_if<SceneError>(&loaded)) {
    return *error;
  }
  // The current roots are replaced only once loading has succeeded, so a failed load leaves the
  // running scene in place.
  ReplaceScene(std::move(std::get<SceneRoots>(loaded)), name);
  return std::nullopt;
}

void World::ReplaceScene(std::vector<std::shared_ptr<GameObject>> roots, std::string name) {
  std::vector<std::shared_ptr<GameObject>> kept;
  for (auto& r : roots_) {
    if (r->SurvivesSceneLoads() && !r->Destroyed()) {
      kept.push_back(r);
    }
  }
  std::vector<std::shared_ptr<GameObject>> old = std::move(roots_);
  // The survivors are back in roots_ before the old objects are released, so code that runs during
  // their destruction finds a usable list.
  roots_ = std::move(kept);
  old.clear();  // the old scene's objects, behaviours and routines end here
  const std::size_t first = roots_.size();
  for (auto& r : roots) {
    roots_.push_back(std::move(r));
  }
  sceneName_ = std::move(name);
  showSoon_.clear();
  // Every creation step of the new scene runs before any first-frame step.
  for (std::size_t i = first; i < roots_.size(); ++i) {
    // Wake may add roots and make the vector reallocate; the index and this shared_ptr stay valid
    // where an iterator would not.
    auto root = roots_[i];
    root->Wake();
  }
}

GameObject& World::CreateRoot(std::string name) {
  roots_.push_back(std::make_shared<GameObject>(*this, std::move(name)));
  return *roots_.back();
}

void World::QueueStart(Behaviour& behaviour) {
  pendingStarts_.push_back({ObjRef(&behaviour.gameObject()), &behaviour});
}

void World::QueueDestroy(GameObject& object) {
  pendingDestroy_.emplace_back(&object);
}

void World::Step(double dt) {
  time_ += dt;
  ++frame_;
  RunStarts();
  // After the first-frame steps: what a video's end switches on starts next frame.
  platform_.video.Update(time_);
  platform_.audio.Update(time_);
  DeliverInput();
  RunUpdates();
  tweens_.Tick(time_);
  routines_.Tick(time_);
  EndOfFrame();
}

void World::RunStarts() {
  // A first-frame step may wake more objects; those start next frame.
  std::vector<PendingStart> due = std::move(pendingStarts_);
  pendingStarts_.clear();
  std::vector<PendingStart> later;
  for (PendingStart& p : due) {
    GameObject* owner = p.owner.get();
    if (owner == nullptr || owner->Destroyed()) {
      continue;
    }
    if (!owner->ActiveInHierarchy()) {
      later.push_back(p);
      continue;
    }
    p.behaviour->started = true;
    p.behaviour->Start();
  }
  // Starts held back for an inactive owner stay ahead of new ones: if A is inactive and B's Start
  // queues C, the queue becomes A, C.
  later.insert(later.end(), pendingStarts_.begin(), pendingStarts_.end());
  pendingStarts_ = std::move(later);
}

void World::RunUpdates() {
  // Collected first, because an Update may change the tree and upset a walk under way. Activity is
  // tested just before each call, so an earlier Update can still switch a later object on or off
  // within this frame.
  std::vector<std::pair<ObjRef, Behaviour*>> updating;
  for (std::size_t i = 0; i < roots_.size(); ++i) {
    ForEachDepthFirst(*roots_[i], [&updating](GameObject& o) {
      for (const auto& b : o.Behaviours()) {
        if (b->started && b->HasUpdate()) {
          updating.emplace_back(ObjRef(&o), b.get());
        }
      }
    });
  }
  for (auto& [owner, behaviour] : updating) {
    if (owner && owner->ActiveInHierarchy()) {
      behaviour->Update();
    }
  }
}

void World::DeliverInput() {
  std::vector<Input> events = std::move(input_);
  input_.clear();
  // The dispatcher lives for this one call; a press that spans frames is remembered in World's own
  // pointer fields.
  PointerDispatch dispatch(*this);
  for (const Input& e : events) {
    switch (e.kind) {
      case InputKind::Down: dispatch.Down(e.at); break;
      case InputKind::Up: dispatch.Up(e.at); break;
      case InputKind::Move: dispatch.Move(e.at); break;
    }
  }
}

void World::EndOfFrame() {
  std::vector<ObjRef> doomed = std::move(pendingDestroy_);
  pendingDestroy_.clear();
  for (ObjRef& ref : doomed) {
    GameObject* o = ref.get();
    if (o == nullptr) {
      continue;
    }
    if (GameObject* parent = o->Parent()) {
      auto owned = parent->TakeChild(*o);
      owned.reset();
    } else {
      std::erase_if(roots_, [o](const auto& r) { return r.get() == o; });
    }
  }
  if (pendingScene_) {
    const std::string name = std::move(*pendingScene_);
    // Cleared before loading, so a request made while the new scene wakes is kept for the end of
    // the next frame.
    pendingScene_.reset();
    if (auto error = LoadScene(name)) {
      log_.Error("scene " + name + " could not be loaded: " + error->message);
    }
  }
  store_.EndFrame();
}

bool World::Busy() const {
  // Starts waiting on inactive objects do not count; otherwise a hidden object would keep asking
  // for frames without rest.
  const bool startPending = std::any_of(pendingStarts_.begin(), pendingStarts_.end(),
                                        [](const PendingStart& p) { return p.owner && p.owner->ActiveInHierarchy(); });
  return tweens_.Count() > 0 || !input_.empty() || pendingScene_.has_value() || startPending ||
         platform_.video.Playing();
}

std::optional<Vec2> World::LongPressAt() const {
  // With a limit of 0.5 and a press at 2.0, time 2.4 still gives nothing and time 2.5 gives the
  // pointer's last position.
  if (longPress_ <= 0.0 || !pointerDown_ || dragging_ || time_ - pressTime_ < longPress_) {
    return std::nullopt;
  }
  return lastAt_;
}

double World::NextDue() const {
  double next = routines_.NextDue();
  if (longPress_ > 0.0 && pointerDown_ && !dragging_ && time_ - pressTime_ < longPress_) {
    // A resting window wakes when the press becomes a long one.
    const double at = pressTime_ + longPress_;
    next = next < 0.0 ? at : std::min(next, at);
  }
  if (animationsDueMs_) {
    // Wall-clock milliseconds become frame time: at 8.0 with 250 ms left the result is 8.25, while
    // an overdue step gives 8.0.
    const double at = time_ + static_cast<double>(std::max<std::int64_t>(0, *animationsDueMs_ - NowMs())) / 1000.0;
    next = next < 0.0 ? at : std::min(next, at);
  }
  return next;
}

GameObject* World::FindActive(std::string_view name) const {
  GameObject* found = nullptr;
  for (const auto& root : roots_) {
    if (found != nullptr) {
      break;
    }
    ForEachDepthFirst(*root, [&](GameObject& o) {
      // The walk cannot be stopped from here, so the null test keeps a later match from replacing
      // the first.
      if (found == nullptr && o.name == name && o.ActiveInHierarchy()) {
        found = &o;
      }
    });
  }
  return found;
}

GameObject* World::FindByPath(std::string_view path) const {
  return ResolvePath(roots_, path);
}

namespace {

void CopyPlain(const GameObject& from, GameObject& to) {
  to.localPosition = from.localPosition;
  to.localScale = from.localScale;
  to.size = from.size;
  to.image = from.image;
  to.text = from.text;
  to.buttons = from.buttons;
  to.scroll = from.scroll;
  to.layout = from.layout;
  to.SetActive(from.ActiveSelf());
}

void CloneTree(const GameObject& from, GameObject& to, std::map<const GameObject*, GameObject*>& copies) {
  copies[&from] = &to;
  CopyPlain(from, to);
  for (const auto& c : from.Children()) {
    GameObject& child = to.AddChild(c->name);
    CloneTree(*c, child, copies);
  }
}

}  // namespace

GameObject& World::Clone(const GameObject& source, GameObject& parent) {
  std::map<const GameObject*, GameObject*> copies;
  // Build the copy switched off, so no creation step runs half-made.
  GameObject& copy = parent.AddChild(source.name);
  copy.SetActive(false);
  CloneTree(source, copy, copies);
  const bool active = source.ActiveSelf();
  // CloneTree has just given the copy the source's active state; it goes off again until
  // behaviours and references are in place.
  copy.SetActive(false);
  // Objects outside the source subtree have no copy and are returned unchanged, so a button aimed
  // at one keeps its target.
  auto remap = [&copies](GameObject* o) -> GameObject* {
    auto it = copies.find(o);
    return it == copies.end() ? o : it->second;
  };
  for (const auto& [from, to] : copies) {
    to->buttons = from->buttons;
    for (auto* list : {&to->buttons.onDown, &to->buttons.onUp, &to->buttons.onClick}) {
      for (Binding& b : *list) {
        b.target = ObjRef(remap(b.target.get()));
      }
    }
    if (to->scroll) {
      to->scroll->content = ObjRef(remap(from->scroll->content.get()));
    }
    for (const auto& b : from->Behaviours()) {
      const BehaviourType* type = TypeRegistry::Global().Find(b->TypeName());
      Behaviour& made = to->AddBehaviour(type->make());
      std::vector<GameObject*> refs;
      // References travel as indexes into refs: the second one written becomes 1, and the reader
      // points its slot at the copy of refs[1].
      FieldsToJson writer([&refs](const GameObject* o) {
        refs.push_back(const_cast<GameObject*>(o));
        return Json(refs.size() - 1);
      });
      b->VisitFields(writer);
      FieldsFromJson reader(writer.Result(), [&](const Json& j, ObjRef& slot, const std::string&) {
        slot = ObjRef(remap(refs[j.get<std::size_t>()]));
      });
      made.VisitFields(reader);
    }
  }
  copy.SetActive(active);
  return copy;
}

}  // namespace er
