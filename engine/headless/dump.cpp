/*
 * Builds one JSON document describing a running session, which script checks can query and which
 * can be printed as text. DumpState visits the scene roots depth first and has DumpObject describe
 * each object, then adds the store, sound, log, video and URLs, and last the sections the game
 * supplies. Objects refer to each other by path, so the object list stays flat.
 */
#include "engine/headless/dump.hpp"

#include "engine/scene/paths.hpp"

namespace er {

namespace {

// An empty reference becomes null, which a check can tell apart from a path.
Json RefPath(const GameObject* o) {
  return o == nullptr ? Json() : Json(PathOf(*o));
}

// A lone binding is written as its bare call and several as an array, so a check on a single
// binding needs no index.
Json Bindings(const std::vector<Binding>& list) {
  if (list.size() == 1) {
    return list.front().call;
  }
  Json out = Json::array();
  for (const Binding& b : list) {
    out.push_back(b.call);
  }
  return out;
}

Json Channel(const RecordedChannel& c) {
  return {{"name", c.name}, {"playing", c.playing}, {"loop", c.loop}, {"volume", c.volume}};
}

}  // namespace

Json DumpObject(GameObject& o) {
  const Rect r = o.WorldRect();
  Json j = {{"path", PathOf(o)},
            {"name", o.name},
            {"active", o.ActiveSelf()},
            {"activeInHierarchy", o.ActiveInHierarchy()},
            {"localPosition", ToJson(o.localPosition)},
            {"worldPosition", ToJson(o.WorldPosition())},
            {"localScale", ToJson(o.localScale)},
            {"size", ToJson(o.size)},
            {"worldRect", Json::array({r.left, r.bottom, r.right, r.top})}};
  // The key is present even without an image, holding null, so an `exists` check holds either way;
  // `== null` tells the cases apart.
  j["image"] =
      o.image
          ? Json{{"picture", o.image->picture}, {"color", ToJson(o.image->color)}, {"clickable", o.image->clickable}}
          : Json();
  j["text"] = o.text ? Json(o.text->value) : Json();
  if (o.buttons.Empty()) {
    j["buttons"] = Json();
  } else {
    // Only events with bindings get a key, so `missing` works on a single event.
    Json b = Json::object();
    if (!o.buttons.onDown.empty()) {
      b["onDown"] = Bindings(o.buttons.onDown);
    }
    if (!o.buttons.onUp.empty()) {
      b["onUp"] = Bindings(o.buttons.onUp);
    }
    if (!o.buttons.onClick.empty()) {
      b["onClick"] = Bindings(o.buttons.onClick);
    }
    j["buttons"] = b;
  }
  Json behaviours = Json::array();
  for (const auto& b : o.Behaviours()) {
    // Each behaviour gets its own writer, so equal field names in two behaviours stay apart.
    FieldsToJson writer(RefPath);
    b->VisitFields(writer);
    behaviours.push_back({{"type", b->TypeName()}, {"fields", writer.Result()}});
  }
  j["behaviours"] = std::move(behaviours);
  return j;
}

Json DumpState(World& world, const RecordingDevices& devices) {
  Json objects = Json::array();
  for (std::size_t i = 0; i < world.Roots().size(); ++i) {
    ForEachDepthFirst(*world.Roots()[i], [&objects](GameObject& o) { objects.push_back(DumpObject(o)); });
  }
  // Made an object explicitly so that an empty store prints as {} and not null.
  Json store = Json::object();
  for (const auto& [key, value] : world.store().Entries()) {
    store[key] = std::holds_alternative<std::int64_t>(value) ? Json(std::get<std::int64_t>(value))
                                                             : Json(std::get<std::string>(value));
  }
  Json played = Json::array();
  for (const RecordedEffect& e : devices.audio.Effects()) {
    played.push_back({{"name", e.name}, {"time", e.time}});
  }
  Json log = Json::array();
  for (const LogLine& line : world.log().Lines()) {
    log.push_back({{"level", line.level == LogLevel::Error ? "error" : "normal"}, {"text", line.text}});
  }
  Json dump = {{"time", world.Time()},
               {"frame", world.Frame()},
               {"scene", world.SceneName()},
               {"objects", std::move(objects)},
               {"store", std::move(store)},
               {"audio",
                {{"music", Channel(devices.audio.Music())},
                 {"mix", Channel(devices.audio.Mix())},
                 {"sfx", {{"volume", devices.audio.SfxVolume()}, {"played", std::move(played)}}}}},
               {"log", std::move(log)},
               {"video", {{"playing", devices.video.Playing()}, {"clip", devices.video.Clip()}}},
               {"urls", devices.browser.Urls()}};
  // Runs after the engine's keys are in place, since the contains test is what protects them: a
  // game section named audio is dropped.
  for (const auto& [name, section] : world.Service<DumpSections>().sections) {
    if (!dump.contains(name)) {
      dump[name] = section;
    }
  }
  return dump;
}

std::string DumpText(const Json& dump, int indent) {
  return dump.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace er
