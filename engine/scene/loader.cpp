/*
 * Turns a scene's JSON files into a tree of game objects, or into a list of messages saying what
 * is wrong with them. LoadSceneFiles runs a Loader, whose Load parses the text through SceneSax,
 * builds objects depth first with BuildList and Build, and then resolves the paths they mention.
 * References and button targets are only queued while building, since a path may name an object
 * that comes later in the files. Problems are collected in one list and building goes on past
 * them, so one run can report many; a single entry makes the whole load fail.
 */
#include "engine/scene/loader.hpp"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>
#include <unordered_map>

#include "engine/scene/fields_json.hpp"
#include "engine/scene/paths.hpp"
#include "engine/scene/registry.hpp"

namespace er {

namespace {

// Builds the document with the library's own tree builder while counting
// nesting on the way, so a file nested too deep is refused before it costs
// anything, and remembers where and why a parse stopped.
class SceneSax {
 public:
  explicit SceneSax(Json& out) : dom_(out, false) {}

  bool null() { return dom_.null(); }
  bool boolean(bool v) { return dom_.boolean(v); }
  bool number_integer(Json::number_integer_t v) { return dom_.number_integer(v); }
  bool number_unsigned(Json::number_unsigned_t v) { return dom_.number_unsigned(v); }
  bool number_float(Json::number_float_t v, const std::string& text) { return dom_.number_float(v, text); }
  bool string(std::string& v) { return dom_.string(v); }
  bool binary(Json::binary_t& v) { return dom_.binary(v); }
  // The depth counts objects and lists alike, and && keeps a level that is too deep from reaching
  // the tree. A scene's outer object and its list take two levels and each step down the object
  // tree two more, so an object n steps deep opens at level 2n + 1: the 31st opens at 63, while a
  // 32nd would need 65 and is refused.
  bool start_object(std::size_t n) { return Deeper() && dom_.start_object(n); }
  bool end_object() {
    --depth_;
    return dom_.end_object();
  }
  bool start_array(std::size_t n) { return Deeper() && dom_.start_array(n); }
  bool end_array() {
    --depth_;
    return dom_.end_array();
  }
  bool key(std::string& k) { return dom_.key(k); }
  // Called by the parser for malformed text and for numbers out of range. It stores what ReadFile
  // needs to report or patch the text, and returning false ends the parse.
  bool parse_error(std::size_t position, const std::string& token, const nlohmann::detail::exception& e) {
    failedAt = position;
    failedToken = token;
    failure = e.what();
    overflow = e.id == kNumberOverflow;
    return false;
  }

  bool tooDeep = false;
  bool overflow = false;
  std::size_t failedAt = 0;
  std::string failedToken;
  std::string failure;

 private:
  static constexpr int kNumberOverflow = 406;
  // Raises the depth before testing it, so level 64 passes and 65 stops the parse. A refusal here
  // bypasses parse_error and leaves only tooDeep set.
  bool Deeper() {
    if (++depth_ > kMaxJsonDepth) {
      tooDeep = true;
      return false;
    }
    return true;
  }
  nlohmann::detail::json_sax_dom_parser<Json> dom_;
  int depth_ = 0;
};

// A stand-in for a number too large for a double: still far beyond what any
// field can hold, so the field that holds it is refused by name.
constexpr const char* kHugeStandIn = "1e300";
constexpr int kMaxStandIns = 64;

// A reference found while building, to be filled in by ResolveReferences. The path is a copy
// because the document of an included file is gone by then, and the slot must stay at its address
// until it is written.
struct PendingRef {
  ObjRef* slot;
  Json path;
  std::string where;  // "file: object path: field"
};

struct PendingBinding {
  GameObject* object;
  Binding* binding;
  std::string where;
};

// Serves a single load: the sets and maps below fill up as files are read, and loading the same
// scene again with one Loader would be refused as included twice.
class Loader {
 public:
  Loader(World& world) : world_(world) {}

  // Building has to finish before either resolve step, because both look targets up in the
  // complete tree. A file that can't be read or has no list of objects returns early with no
  // roots, the reason being left in Errors.
  SceneRoots Load(const std::string& sceneName) {
    const std::string file = sceneName + ".json";
    Json doc;
    if (!ReadFile(file, doc)) {
      return {};
    }
    if (!doc.is_object() || !doc.contains("objects") || !doc["objects"].is_array()) {
      Error(file, "", "objects", "the scene file must be an object with a list \"objects\"");
      return {};
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
      if (it.key() != "objects" && it.key() != "scene") {
        Error(file, "", it.key(), "no such key in a scene file");
      }
    }
    SceneRoots roots;
    BuildList(file, doc["objects"], nullptr, roots, "");
    ResolveReferences(roots);
    ResolveBindings(roots);
    return roots;
  }

  [[nodiscard]] const std::vector<std::string>& Errors() const { return errors_; }

 private:
  void Error(const std::string& file, const std::string& object, const std::string& field, const std::string& what) {
    std::string line = "assets/scenes/" + file;
    if (!object.empty()) {
      line += ": object " + object;
    }
    if (!field.empty()) {
      line += ": field '" + field + "'";
    }
    errors_.push_back(line + ": " + what);
  }

  bool ReadFile(const std::string& file, Json& out) {
    // Included files are plain names inside assets/scenes/, never paths.
    if (file.find('/') != std::string::npos || file.find('\\') != std::string::npos || file.starts_with(".")) {
      Error(file, "", "", "scene files are named without folders");
      return false;
    }
    // The name is recorded before the file is opened, in one set for the whole load. A file that
    // includes itself, directly or through others, therefore ends in an error instead of endless
    // recursion.
    if (!included_.insert(file).second) {
      Error(file, "", "", "included twice");
      return false;
    }
    std::ifstream in(world_.assets().Scene(file), std::ios::binary);
    if (!in) {
      Error(file, "", "", "cannot be read");
      return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    for (int standIns = 0;; ++standIns) {
      SceneSax sax(out);
      if (Json::sax_parse(text, &sax)) {
        return true;
      }
      // Has to be tested first: a depth refusal doesn't go through parse_error, so the position
      // and message are still at their defaults.
      if (sax.tooDeep) {
        Error(file, "", "", "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        return false;
      }
      const std::size_t at = std::min(sax.failedAt, text.size());
      if (sax.overflow && standIns < kMaxStandIns) {
        // The parser has stopped just after the number, so searching backwards from there finds
        // that occurrence and not a later twin. The sign is kept: -1e999 becomes -1e300.
        const std::size_t start = text.rfind(sax.failedToken, at);
        if (start != std::string::npos) {
          const std::string standIn = (sax.failedToken.starts_with("-") ? "-" : "") + std::string(kHugeStandIn);
          text.replace(start, sax.failedToken.size(), standIn);
          continue;
        }
      }
      const std::size_t lineNo =
          1 + static_cast<std::size_t>(
                  std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at > 0 ? at - 1 : 0), '\n'));
      Error(file, "", "", "syntax error at line " + std::to_string(lineNo) + ": " + sax.failure);
      return false;
    }
  }

  void BuildList(const std::string& file, const Json& list, GameObject* parent, SceneRoots& roots,
                 const std::string& parentPath) {
    for (const Json& entry : list) {
      if (entry.is_object() && entry.contains("include")) {
        if (entry.size() != 1 || !entry["include"].is_string()) {
          Error(file, parentPath, "include", "an include stands alone and names one file");
          continue;
        }
        const std::string included = entry["include"].get<std::string>();
        Json content;
        if (!ReadFile(included, content)) {
          continue;
        }
        // The included objects join the tree at the place of the include: parent and path stay the
        // same, while the file name changes so that messages point to the included file. A file
        // holding a list can add several siblings; other content is treated as a list of one.
        BuildList(included, content.is_array() ? content : Json::array({content}), parent, roots, parentPath);
        continue;
      }
      Build(file, entry, parent, roots, parentPath);
    }
  }

  // Creates one object, fills it in key by key and recurses into its children. Nothing here asks
  // behaviours to wake: objects start active, so SetActive(true) returns at once, and AddChild and
  // AddBehaviour don't call Wake themselves.
  void Build(const std::string& file, const Json& j, GameObject* parent, SceneRoots& roots,
             const std::string& parentPath) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string()) {
      Error(file, parentPath.empty() ? "(root)" : parentPath + "/?", "name", "every object needs a name");
      return;
    }
    const std::string name = j["name"].get<std::string>();
    GameObject* object = nullptr;
    if (parent != nullptr) {
      object = &parent->AddChild(name);
    } else {
      roots.push_back(std::make_shared<GameObject>(world_, name));
      object = roots.back().get();
    }
    // The path as the dump will show it: repeated names get [k], counted
    // as the siblings are built so that many namesakes stay cheap.
    const int repeat = namesakes_[parent][name]++;
    // Three siblings called Lamp get the segments Lamp, Lamp[1] and Lamp[2].
    const std::string segment = repeat == 0 ? name : name + "[" + std::to_string(repeat) + "]";
    const std::string path = parentPath.empty() ? segment : parentPath + "/" + segment;
    auto err = [&](const std::string& field, const std::string& what) { Error(file, path, field, what); };
    byPath_.emplace(path, object);

    static const std::set<std::string, std::less<>> kKeys = {"name",   "active", "position",   "scale",
                                                             "size",   "image",  "text",       "buttons",
                                                             "scroll", "layout", "behaviours", "children"};
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (!kKeys.contains(it.key())) {
        err(it.key(), "no such key on an object");
      }
    }
    if (j.contains("active")) {
      j["active"].is_boolean() ? object->SetActive(j["active"].get<bool>()) : err("active", "expected true or false");
    }
    // Shared by position, size and the layout's origin. Position may give two numbers, in which
    // case z stays at the 0 set here; the other two must give exactly two, so a z left over from
    // position doesn't reach them.
    float v[4] = {0, 0, 0, 0};
    if (j.contains("position")) {
      ReadFloats(j["position"], 2, 3, v) ? void(object->localPosition = {v[0], v[1], v[2]})
                                         : err("position", "expected [x, y] or [x, y, z], numbers a float can hold");
    }
    if (j.contains("scale")) {
      // A single number scales all three axes. A list of two leaves z at 1, so [2, 3] becomes (2,
      // 3, 1).
      float s[3] = {1, 1, 1};
      if (ReadFloat(j["scale"], s[0])) {
        object->localScale = {s[0], s[0], s[0]};
      } else {
        ReadFloats(j["scale"], 2, 3, s) ? void(object->localScale = {s[0], s[1], s[2]})
                                        : err("scale", "expected a number or [x, y, z], numbers a float can hold");
      }
    }
    if (j.contains("size")) {
      ReadFloats(j["size"], 2, 2, v) ? void(object->size = {v[0], v[1]})
                                     : err("size", "expected [width, height], numbers a float can hold");
    }
    if (j.contains("image")) {
      BuildImage(j["image"], *object, err);
    }
    if (j.contains("text")) {
      BuildText(j["text"], *object, err);
    }
    if (j.contains("buttons")) {
      BuildButtons(j["buttons"], *object, file, path, err);
    }
    if (j.contains("scroll")) {
      const Json& sj = j["scroll"];
      // Created before the checks because the reference queued below points into it; creating it
      // again later would leave that pointer dangling.
      object->scroll.emplace();
      if (!sj.is_object() || !sj.contains("content")) {
        err("scroll", "expected {\"content\": path, \"axis\": ...}");
      } else {
        for (auto it = sj.begin(); it != sj.end(); ++it) {
          if (it.key() == "content") {
            refs_.push_back({&object->scroll->content, *it, file + "|" + path + "|scroll.content"});
          } else if (it.key() == "axis") {
            ReadAxis(*it, object->scroll->axis) ? void()
                                                : err("scroll.axis", "expected \"horizontal\" or \"vertical\"");
          } else {
            err("scroll." + it.key(), "no such key on a scroll view (content, axis)");
          }
        }
      }
    }
    // Set once the children are built: laying out again after each new child
    // would cost the square of their number.
    std::optional<Layout> layout;
    if (j.contains("layout")) {
      const Json& l = j["layout"];
      layout.emplace();
      if (!l.is_object()) {
        err("layout", "expected {\"axis\", \"spacing\", \"origin\"}");
      } else {
        for (auto it = l.begin(); it != l.end(); ++it) {
          if (it.key() == "axis") {
            ReadAxis(*it, layout->axis) ? void() : err("layout.axis", "expected \"horizontal\" or \"vertical\"");
          } else if (it.key() == "spacing") {
            ReadFloat(*it, layout->spacing) ? void() : err("layout.spacing", "expected a number a float can hold");
          } else if (it.key() == "origin") {
            ReadFloats(*it, 2, 2, v) ? void(layout->origin = {v[0], v[1]})
                                     : err("layout.origin", "expected [x, y], numbers a float can hold");
          } else {
            err("layout." + it.key(), "no such key on a layout (axis, spacing, origin)");
          }
        }
      }
    }
    if (j.contains("behaviours")) {
      BuildBehaviours(j["behaviours"], *object, file, path, err);
    }
    if (j.contains("children")) {
      if (!j["children"].is_array()) {
        err("children", "expected a list of objects");
      } else {
        BuildList(file, j["children"], object, roots, path);
      }
    }
    // One pass now places the active children, overriding the positions from their own entries;
    // inactive ones keep theirs. Where this object itself goes is settled after its siblings are
    // built, when the parent reaches this same step.
    object->layout = layout;
    object->ApplyLayout();
  }

  template <class Err>
  void BuildImage(const Json& im, GameObject& object, Err& err) {
    if (!im.is_object()) {
      err("image", "expected {\"picture\", \"color\", \"clickable\", \"reach\"}");
      return;
    }
    Image image;
    for (auto it = im.begin(); it != im.end(); ++it) {
      const std::string& k = it.key();
      if (k == "picture") {
        if (!it->is_string()) {
          err("image.picture", "expected a file name");
        } else {
          image.picture = it->get<std::string>();
          if (!image.picture.empty() && !PictureExists(image.picture)) {
            err("image.picture", "picture file '" + image.picture + "' not found");
          }
        }
      } else if (k == "color") {
        // Alpha starts at 1, so a list of three numbers gives an opaque colour.
        float c[4] = {1, 1, 1, 1};
        ReadFloats(*it, 3, 4, c) ? void(image.color = {c[0], c[1], c[2], c[3]})
                                 : err("image.color", "expected [r, g, b, a], numbers a float can hold");
      } else if (k == "clickable") {
        it->is_boolean() ? void(image.clickable = it->get<bool>()) : err("image.clickable", "expected true or false");
      } else if (k == "reach") {
        float v[2] = {0, 0};
        ReadFloats(*it, 2, 2, v) && v[0] >= 0 && v[1] >= 0
            ? void(image.reach = {v[0], v[1]})
            : err("image.reach", "expected [width, height], sizes of 0 or more");
      } else {
        err("image." + k, "no such key on an image");
      }
    }
    object.image = image;
  }

  // A bare string sets the text and keeps the default size and colour. In the object form each
  // condition tests the key and its type together, so an unknown key and a value of the wrong type
  // end in the same message.
  template <class Err>
  void BuildText(const Json& t, GameObject& object, Err& err) {
    Text text;
    if (t.is_string()) {
      text.value = t.get<std::string>();
    } else if (t.is_object()) {
      for (auto it = t.begin(); it != t.end(); ++it) {
        const std::string& k = it.key();
        float c[4] = {0, 0, 0, 1};
        if (k == "value" && it->is_string()) {
          text.value = it->get<std::string>();
        } else if (k == "fontSize" && ReadFloat(*it, c[0])) {
          text.fontSize = c[0];
        } else if (k == "color" && ReadFloats(*it, 3, 4, c)) {
          text.color = {c[0], c[1], c[2], c[3]};
        } else {
          err("text." + k, "no such key or wrong type on a text");
        }
      }
    } else {
      err("text", "expected a string or {\"value\", \"fontSize\", \"color\"}");
    }
    object.text = text;
  }

  // An entry is a string, which targets this object, or an object that may name another target,
  // and one entry may stand without a list around it. What the binding points at is checked later
  // by ResolveBindings, because the target may not be built yet.
  template <class Err>
  void BuildButtons(const Json& b, GameObject& object, const std::string& file, const std::string& path, Err& err) {
    if (!b.is_object()) {
      err("buttons", "expected {\"onClick\": \"Type.Operation\", ...}");
      return;
    }
    for (auto it = b.begin(); it != b.end(); ++it) {
      std::vector<Binding>* list = nullptr;
      if (it.key() == "onClick") {
        list = &object.buttons.onClick;
      } else if (it.key() == "onDown") {
        list = &object.buttons.onDown;
      } else if (it.key() == "onUp") {
        list = &object.buttons.onUp;
      } else {
        err("buttons." + it.key(), "no such pointer event (onClick, onDown, onUp)");
        continue;
      }
      const Json entries = it->is_array() ? *it : Json::array({*it});
      for (const Json& e : entries) {
        Binding binding;
        Json target;
        if (e.is_string()) {
          binding.call = e.get<std::string>();
        } else if (e.is_object() && e.contains("call") && e["call"].is_string()) {
          binding.call = e["call"].get<std::string>();
          target = e.value("target", Json());
        } else {
          err("buttons." + it.key(), "expected \"Type.Operation\" or {\"target\": path, \"call\": ...}");
          continue;
        }
        // Splits at the first dot: Door.Open gives type Door and operation Open, and A.B.C gives A
        // and B.C.
        const auto dot = binding.call.find('.');
        if (dot == std::string::npos) {
          err("buttons." + it.key(), "expected \"Type.Operation\", got \"" + binding.call + "\"");
          continue;
        }
        binding.type = binding.call.substr(0, dot);
        binding.operation = binding.call.substr(dot + 1);
        list->push_back(binding);
        const std::string where = file + "|" + path + "|buttons." + it.key();
        // Holds the list and an index rather than a pointer to the binding, because a later
        // push_back may move the elements.
        bindingTargets_.push_back({&object, target, where, list, list->size() - 1});
      }
    }
  }

  // Creates each behaviour from the registry and lets it read its own fields. An unknown type is
  // skipped with an error; missing fields are treated as an empty object, so VisitFields runs in
  // that case too.
  template <class Err>
  void BuildBehaviours(const Json& list, GameObject& object, const std::string& file, const std::string& path,
                       Err& err) {
    if (!list.is_array()) {
      err("behaviours", "expected a list of {\"type\", \"fields\"}");
      return;
    }
    for (const Json& b : list) {
      if (!b.is_object() || !b.contains("type") || !b["type"].is_string()) {
        err("behaviours", "each behaviour needs a \"type\"");
        continue;
      }
      const std::string type = b["type"].get<std::string>();
      const BehaviourType* registered = TypeRegistry::Global().Find(type);
      if (registered == nullptr) {
        err("behaviours", "unknown behaviour type '" + type + "'");
        continue;
      }
      for (auto it = b.begin(); it != b.end(); ++it) {
        if (it.key() != "type" && it.key() != "fields") {
          err(type + "." + it.key(), "no such key on a behaviour (type, fields)");
        }
      }
      Behaviour& behaviour = object.AddBehaviour(registered->make());
      const Json fields = b.value("fields", Json::object());
      if (!fields.is_object()) {
        err(type + ".fields", "expected an object of field values");
        continue;
      }
      // The reader hands references and picture names back to the loader: the first are queued
      // with the address of their slot, the second checked against the files. A slot has to stay
      // put until ResolveReferences writes to it, which holds for a member of the behaviour
      // because the object owns it through a unique_ptr.
      FieldsFromJson reader(
          fields,
          [&](const Json& ref, ObjRef& slot, const std::string& field) {
            refs_.push_back({&slot, ref, file + "|" + path + "|" + type + "." + field});
          },
          [this](const std::string& picture) { return PictureExists(picture); });
      behaviour.VisitFields(reader);
      for (const std::string& e : reader.Errors()) {
        errors_.push_back("assets/scenes/" + file + ": object " + path + ": " + type + " " + e);
      }
    }
  }

  // Leaves out unchanged and returns false for other values, including those that aren't strings,
  // which compare unequal.
  static bool ReadAxis(const Json& j, Axis& out) {
    if (j == "horizontal") {
      out = Axis::Horizontal;
    } else if (j == "vertical") {
      out = Axis::Vertical;
    } else {
      return false;
    }
    return true;
  }

  // Looks at the disk once per name and remembers the answer, so objects sharing a picture cost
  // one query. Names with .. in them or starting with / count as missing, and so does a file whose
  // query fails, since the error code keeps it from throwing.
  bool PictureExists(const std::string& picture) {
    if (picture.find("..") != std::string::npos || picture.starts_with("/")) {
      return false;
    }
    auto [it, added] = pictureCache_.try_emplace(picture, false);
    if (added) {
      std::error_code ec;
      it->second = std::filesystem::is_regular_file(world_.assets().Picture(picture), ec);
    }
    return it->second;
  }

  // Takes apart the text that the queues carry: room.json|Wall/Lamp|buttons.onClick gives
  // room.json, Wall/Lamp and buttons.onClick.
  void SplitWhere(const std::string& where, std::string& file, std::string& path, std::string& field) {
    const auto a = where.find('|');
    const auto b = where.find('|', a + 1);
    file = where.substr(0, a);
    path = where.substr(a + 1, b - a - 1);
    field = where.substr(b + 1);
  }

  // References mostly use the paths the objects were built under; only
  // other spellings ("name[0]", names that end in "[k]") walk the tree.
  GameObject* Find(const SceneRoots& roots, const std::string& path) const {
    auto it = byPath_.find(path);
    return it != byPath_.end() ? it->second : ResolvePath(roots, path);
  }

  // Null and the empty path mean no reference and leave the slot as it was. A path that isn't
  // found is reported and the loop carries on with the rest.
  void ResolveReferences(const SceneRoots& roots) {
    for (const PendingRef& r : refs_) {
      if (r.path.is_null() || (r.path.is_string() && r.path.get<std::string>().empty())) {
        continue;
      }
      std::string file;
      std::string path;
      std::string field;
      SplitWhere(r.where, file, path, field);
      if (!r.path.is_string()) {
        Error(file, path, field, "expected an object path or null");
        continue;
      }
      GameObject* target = Find(roots, r.path.get<std::string>());
      if (target == nullptr) {
        Error(file, path, field, "no object at path '" + r.path.get<std::string>() + "'");
        continue;
      }
      *r.slot = ObjRef(target);
    }
  }

  // Without a target the binding applies to the object that holds the buttons. The target must be
  // found first, since the last check asks it for the behaviour; the type is looked up in the
  // registry and the operation in the type, and the first check to fail gives the message.
  void ResolveBindings(const SceneRoots& roots) {
    for (const BindingTarget& b : bindingTargets_) {
      std::string file;
      std::string path;
      std::string field;
      SplitWhere(b.where, file, path, field);
      Binding& binding = (*b.list)[b.index];
      GameObject* target = b.object;
      if (!b.target.is_null()) {
        target = b.target.is_string() ? Find(roots, b.target.get<std::string>()) : nullptr;
        if (target == nullptr) {
          Error(file, path, field, "no object at path '" + b.target.dump() + "'");
          continue;
        }
      }
      binding.target = ObjRef(target);
      const BehaviourType* type = TypeRegistry::Global().Find(binding.type);
      if (type == nullptr) {
        Error(file, path, field, "unknown behaviour type '" + binding.type + "'");
      } else if (!type->operations.contains(binding.operation)) {
        Error(file, path, field, binding.type + " has no operation '" + binding.operation + "' for buttons");
      } else if (target->GetByTypeName(binding.type) == nullptr) {
        Error(file, path, field, "the bound object carries no " + binding.type);
      }
    }
  }

  struct BindingTarget {
    GameObject* object;
    Json target;
    std::string where;
    std::vector<Binding>* list;
    std::size_t index;
  };

  World& world_;
  std::vector<std::string> errors_;
  std::vector<PendingRef> refs_;
  std::vector<BindingTarget> bindingTargets_;
  std::set<std::string, std::less<>> included_;
  std::map<std::string, bool, std::less<>> pictureCache_;
  // How many siblings of each name each parent (nullptr: the roots) has so far.
  std::unordered_map<const GameObject*, std::unordered_map<std::string, int>> namesakes_;
  // Plain pointers, valid because the roots own the objects for as long as the loader looks them
  // up.
  std::unordered_map<std::string, GameObject*> byPath_;
};

}  // namespace

// Uses a new Loader for each call, so nothing carries over. When there are errors the objects
// already built are dropped with roots, and the caller gets the messages, one per line.
std::variant<SceneRoots, SceneError> LoadSceneFiles(World& world, const std::string& name) {
  Loader loader(world);
  SceneRoots roots = loader.Load(name);
  if (!loader.Errors().empty()) {
    std::string message;
    for (const std::string& e : loader.Errors()) {
      message += e + "\n";
    }
    return SceneError{message};
  }
  return roots;
}

}  // namespace er
