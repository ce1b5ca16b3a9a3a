/*
 * Turns JSON template files into node trees, or into one error that says which file and which
 * place in it is wrong. build() makes a TemplateBuild, which recurses through nodes, components,
 * children and included templates while component handlers read their values through
 * PropertyInput. References between nodes are queued on the way and resolved once the whole tree
 * stands. The tree is attached to a parent or scene only after all of that has succeeded, so a
 * failing template leaves the world as it was. Parsed documents and the names of templates that
 * built well are cached until clearCache().
 */
#include "platform/scene/template_library.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <set>
#include <sstream>

#include "platform/core/log.h"
#include "platform/render/sprites.h"
#include "platform/scene/action_registry.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/world.h"

namespace tess::scene {

using nlohmann::json;

// Gives for example "ui/menu.json: /children/0/rect/pivot: expected [x, y]"; an error about the
// file as a whole has no path part.
std::string TemplateError::text() const {
  return path.empty() ? fmt::format("{}: {}", file, message) : fmt::format("{}: {}: {}", file, path, message);
}

// The state of a single build, shared by the recursion and by each PropertyInput it hands out.
// `file` and `fileRoot` follow the template being read at the moment, while `error`, `refs` and
// `depth` run through the whole build, includes and all.
struct TemplateBuild {
  const TemplateLibrary& lib;
  std::string file;
  std::optional<TemplateError> error;
  std::vector<std::string> stack;
  Node* fileRoot = nullptr;
  struct PendingRef {
    // Root, file and path are noted when the reference is read, because by the time it is resolved
    // the build has moved on to other files.
    Node* root;
    std::string target;
    std::function<void(Node*)> apply;
    std::string file;
    std::string path;
  };
  std::vector<PendingRef> refs;
  int depth = 0;  // nodes being built, counted through the templates instances include

  // Keeps the first error only. Callers further out may report a vaguer one while the recursion
  // unwinds, and it must not hide the precise cause. Returning false lets bool functions write
  // `return fail(...)`.
  bool fail(const std::string& path, std::string message) {
    if (!error) error = TemplateError{file, path, std::move(message)};
    return false;
  }

  std::string fileOf(std::string_view name) const { return (lib.root_ / (std::string(name) + ".json")).generic_string(); }

  // Refuses unknown keys, so a misspelt "childern" is an error and not a subtree that silently
  // goes missing.
  bool checkKeys(const json& j, const std::string& path, std::initializer_list<std::string_view> allowed) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      if (std::find(allowed.begin(), allowed.end(), it.key()) == allowed.end())
        return fail(path + "/" + it.key(), "unknown key");
    }
    return true;
  }

  // Sets only the keys present, so an instance or override can change one field and keep the rest.
  // nlohmann::json holds object keys sorted, so they are applied in that order and not as written
  // in the file. A failure midway leaves the node half changed, which does no harm because the
  // tree is then thrown away.
  bool applyRect(Node& node, const json& j, const std::string& path) {
    if (!j.is_object()) return fail(path, "expected an object");
    RectTransform& t = node.transform();
    for (auto it = j.begin(); it != j.end(); ++it) {
      const std::string& k = it.key();
      PropertyInput in(*it, path + "/" + k, *this);
      Vec2 v2;
      Vec3 v3;
      float f;
      if (k == "anchorMin") {
        if (!in.vec2(v2)) return false;
        t.setAnchorMin(v2);
      } else if (k == "anchorMax") {
        if (!in.vec2(v2)) return false;
        t.setAnchorMax(v2);
      } else if (k == "pivot") {
        if (!in.vec2(v2)) return false;
        t.setPivot(v2);
      } else if (k == "anchoredPosition") {
        if (!in.vec2(v2)) return false;
        t.setAnchoredPosition(v2);
      } else if (k == "sizeDelta") {
        if (!in.vec2(v2)) return false;
        t.setSizeDelta(v2);
      } else if (k == "z") {
        if (!in.number(f)) return false;
        // Only z is replaced; x and y are read back. "z" sorts after the other rect keys, so this
        // happens once they have been applied.
        Vec3 p = t.localPosition();
        t.setLocalPosition({p.x, p.y, f});
      } else if (k == "scale") {
        if (it->is_number()) {
          // The result can be ignored, as is_number() has just been checked. A single number
          // scales x and y alike and leaves z at 1.
          in.number(f);
          t.setLocalScale({f, f, 1});
        } else {
          if (!in.vec3(v3)) return false;
          // vec3() fills a missing third value with 0, which as a scale would flatten the node
          // along z: [2, 3] has to mean (2, 3, 1).
          if (it->size() == 2) v3.z = 1;
          t.setLocalScale(v3);
        }
      } else if (k == "rotation") {
        if (it->is_number()) {
          in.number(f);
          // A single number is a turn about z, the rotation within the plane.
          t.setLocalEulerAngles({0, 0, f});
        } else {
          if (!in.vec3(v3)) return false;
          t.setLocalEulerAngles(v3);
        }
      } else {
        return fail(path + "/" + k, "unknown rect property");
      }
    }
    return true;
  }

  bool applyProperties(Component& comp, const ComponentRegistry::Type& type, const json& j, const std::string& path,
                       bool skipType) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      // A component entry carries its "type" among its properties. In overrides the type is the
      // key outside the object, so there "type" is checked like any other property name.
      if (skipType && it.key() == "type") continue;
      auto p = type.properties.find(it.key());
      if (p == type.properties.end())
        return fail(path + "/" + it.key(), fmt::format("unknown property of {}", type.name));
      PropertyInput in(*it, path + "/" + it.key(), *this);
      // The text is a fallback for handlers that return false without a reason; one that called
      // in.fail() has already recorded its own error, and the first one stands.
      if (!p->second(comp, in)) return fail(in.path(), "invalid value");
    }
    return true;
  }

  // An absent key leaves the node as it is. For an instance this means that whatever the included
  // template set stays in force unless the including file says otherwise.
  bool applyCommon(Node& node, const json& j, const std::string& path) {
    if (auto it = j.find("name"); it != j.end()) {
      if (!it->is_string()) return fail(path + "/name", "expected a string");
      node.setName(it->get<std::string>());
    }
    if (auto it = j.find("tag"); it != j.end()) {
      if (!it->is_string()) return fail(path + "/tag", "expected a string");
      node.setTag(it->get<std::string>());
    }
    if (auto it = j.find("active"); it != j.end()) {
      if (!it->is_boolean()) return fail(path + "/active", "expected true or false");
      node.setActive(it->get<bool>());
    }
    if (auto it = j.find("rect"); it != j.end())
      if (!applyRect(node, *it, path + "/rect")) return false;
    return true;
  }

  // The library's own registry replaces the global one entirely; a type missing from it is not
  // looked up in the other.
  const ComponentRegistry& registry() const { return lib.registry_ ? *lib.registry_ : ComponentRegistry::global(); }

  std::unique_ptr<Node> buildNode(const json& j, const std::string& path, bool isFileRoot) {
    // Building recurses once per level: a deep enough file would exhaust the stack.
    if (depth >= kMaxTemplateDepth) {
      fail(path.empty() ? "/" : path,
           fmt::format("nodes nested deeper than {} levels (counting the templates it includes)", kMaxTemplateDepth));
      return nullptr;
    }
    ++depth;
    // Gives the level back on each way out, the early error returns included.
    struct Leave {
      int& depth;
      ~Leave() { --depth; }
    } leave{depth};
    if (!j.is_object()) {
      fail(path.empty() ? "/" : path, "expected a node object");
      return nullptr;
    }
    // An instance takes two levels: one for this node object and one for the root of the template
    // it includes. An instance that is a direct child of the file root is at level 2, and its
    // template's root at level 3.
    if (j.contains("template")) return buildInstance(j, path, isFileRoot);
    if (!checkKeys(j, path, {"name", "tag", "active", "rect", "components", "children"})) return nullptr;
    auto node = std::make_unique<Node>("Node");
    // Set before components and children are read, since nodeRef() notes fileRoot as the place to
    // search from.
    if (isFileRoot) fileRoot = node.get();
    if (!applyCommon(*node, j, path)) return nullptr;
    if (auto it = j.find("components"); it != j.end()) {
      if (!it->is_array()) {
        fail(path + "/components", "expected an array");
        return nullptr;
      }
      for (std::size_t i = 0; i < it->size(); ++i) {
        const json& cj = (*it)[i];
        std::string cpath = path + "/components/" + std::to_string(i);
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string()) {
          fail(cpath, "expected an object with a \"type\" string");
          return nullptr;
        }
        std::string typeName = cj["type"].get<std::string>();
        const auto* type = registry().find(typeName);
        if (!type) {
          fail(cpath + "/type", fmt::format("unknown component type '{}'", typeName));
          return nullptr;
        }
        auto comp = type->make();
        // Attached before its properties are applied, so a property handler works on a component
        // that already has its node. The raw pointer stays good because the node now owns the
        // component.
        Component* raw = node->addComponent(std::move(comp));
        if (!applyProperties(*raw, *type, cj, cpath, true)) return nullptr;
      }
    }
    if (auto it = j.find("children"); it != j.end()) {
      if (!it->is_array()) {
        fail(path + "/children", "expected an array");
        return nullptr;
      }
      for (std::size_t i = 0; i < it->size(); ++i) {
        auto child = buildNode((*it)[i], path + "/children/" + std::to_string(i), false);
        if (!child) return nullptr;
        // A child joins its parent only once its own subtree is complete.
        node->addChild(std::move(child));
      }
    }
    return node;
  }

  // Builds the included template first and then lays this file's changes over its root: name, tag,
  // active and rect, then "overrides" for nodes inside it. "components" and "children" are not
  // allowed here, so an instance can alter what the template has but not add to it.
  std::unique_ptr<Node> buildInstance(const json& j, const std::string& path, bool isFileRoot) {
    if (!checkKeys(j, path, {"template", "name", "tag", "active", "rect", "overrides"})) return nullptr;
    if (!j["template"].is_string()) {
      fail(path + "/template", "expected a template name");
      return nullptr;
    }
    std::string name = j["template"].get<std::string>();
    auto node = buildTemplate(name, path + "/template");
    if (!node) return nullptr;
    // buildTemplate() has put back the fileRoot of the including file, which is still unset or
    // stale when the instance itself is that file's root. It must be right before the overrides
    // run, as their node references are searched from it.
    if (isFileRoot) fileRoot = node.get();
    if (!applyCommon(*node, j, path)) return nullptr;
    if (auto it = j.find("overrides"); it != j.end()) {
      if (!it->is_object()) {
        fail(path + "/overrides", "expected an object");
        return nullptr;
      }
      for (auto o = it->begin(); o != it->end(); ++o) {
        std::string opath = path + "/overrides/" + o.key();
        // The key is looked up from the instance's root, so it can reach only nodes within the
        // included template.
        Node* target = node->find(o.key());
        if (!target) {
          fail(opath, fmt::format("no node '{}' in template '{}'", o.key(), name));
          return nullptr;
        }
        if (!o->is_object()) {
          fail(opath, "expected an object");
          return nullptr;
        }
        for (auto p = o->begin(); p != o->end(); ++p) {
          std::string ppath = opath + "/" + p.key();
          if (p.key() == "rect") {
            if (!applyRect(*target, *p, ppath)) return nullptr;
          } else if (p.key() == "active" || p.key() == "name" || p.key() == "tag") {
            // Wrapped as a one-key object so applyCommon() does the type check and reports the
            // path as opath plus the key.
            json one = json::object({{p.key(), *p}});
            if (!applyCommon(*target, one, opath)) return nullptr;
          } else {
            const auto* type = registry().find(p.key());
            if (!type) {
              fail(ppath, fmt::format("unknown component type '{}'", p.key()));
              return nullptr;
            }
            // An override changes a component that is there already; it does not create one, so a
            // wrong node or type shows up as an error.
            Component* comp = type->find(*target);
            if (!comp) {
              fail(ppath, fmt::format("node '{}' has no {}", o.key(), p.key()));
              return nullptr;
            }
            if (!p->is_object()) {
              fail(ppath, "expected an object");
              return nullptr;
            }
            if (!applyProperties(*comp, *type, *p, ppath, false)) return nullptr;
          }
        }
      }
    }
    return node;
  }

  // Builds a whole template file as a subtree; the file's own errors name that file.
  std::unique_ptr<Node> buildTemplate(const std::string& name, const std::string& referencePath) {
    // `stack` holds the templates now being built. If a includes b and b includes a, the second a
    // finds [a, b] and stops. Using one template twice side by side is fine, because its name is
    // popped after each use.
    if (std::find(stack.begin(), stack.end(), name) != stack.end()) {
      fail(referencePath, fmt::format("template '{}' includes itself", name));
      return nullptr;
    }
    TemplateError docError;
    const json* doc = lib.document(name, docError);
    if (!doc) {
      // With an empty stack this is the template the caller asked for, so the error names its
      // missing or broken file. Otherwise the error points at the "template" entry that refers to
      // it, in the including file.
      if (stack.empty()) {
        error = docError;
      } else {
        fail(referencePath, docError.message);
      }
      return nullptr;
    }
    // From here errors belong to the included file, and paths start again from its root, hence the
    // empty path passed to buildNode().
    std::string savedFile = std::exchange(file, fileOf(name));
    Node* savedRoot = fileRoot;
    stack.push_back(name);
    auto node = buildNode(*doc, "", true);
    stack.pop_back();
    // After a failure the name no longer matters: the error is recorded and the build unwinds.
    if (node) file = savedFile;
    fileRoot = savedRoot;
    return node;
  }

  // Runs after the whole tree is built, so a node may refer to one that comes later in its file.
  // Each target is searched from the root of the file that wrote it, which lets a template's
  // references work wherever it is included. They are applied in the order they were read, so a
  // reference set by an override comes after the template's own and has the last word.
  bool resolveRefs() {
    for (auto& r : refs) {
      Node* target = r.root->find(r.target);
      if (!target) {
        // Built by hand and not through fail(), which would name the file the build ended on.
        if (!error) error = TemplateError{r.file, r.path, fmt::format("no node '{}' in this template", r.target)};
        return false;
      }
      r.apply(target);
    }
    return true;
  }
};

// ---- PropertyInput ------------------------------------------------------------------------------

bool PropertyInput::fail(std::string message) { return build_.fail(path_, std::move(message)); }

bool PropertyInput::number(float& out) {
  if (!value_.is_number()) return fail("expected a number");
  out = value_.get<float>();
  return true;
}
bool PropertyInput::integer(int& out) {
  // Judged by how the number is written: 3 passes, while 3.0 is a floating-point value in JSON
  // terms and is refused.
  if (!value_.is_number_integer()) return fail("expected a whole number");
  out = value_.get<int>();
  return true;
}
bool PropertyInput::boolean(bool& out) {
  if (!value_.is_boolean()) return fail("expected true or false");
  out = value_.get<bool>();
  return true;
}
bool PropertyInput::string(std::string& out) {
  if (!value_.is_string()) return fail("expected a string");
  out = value_.get<std::string>();
  return true;
}
bool PropertyInput::vec2(Vec2& out) {
  if (!value_.is_array() || value_.size() != 2 || !value_[0].is_number() || !value_[1].is_number())
    return fail("expected [x, y]");
  out = {value_[0].get<float>(), value_[1].get<float>()};
  return true;
}
bool PropertyInput::vec3(Vec3& out) {
  // Two values are accepted as well and give z = 0; a caller for whom 0 is wrong has to replace
  // it, as the rect's scale does.
  if (!value_.is_array() || (value_.size() != 2 && value_.size() != 3) ||
      !std::all_of(value_.begin(), value_.end(), [](auto& v) { return v.is_number(); }))
    return fail("expected [x, y, z]");
  out = {value_[0].get<float>(), value_[1].get<float>(), value_.size() == 3 ? value_[2].get<float>() : 0.f};
  return true;
}
bool PropertyInput::color(render::Color& out) {
  if (value_.is_string()) {
    auto c = render::Color::fromHex(value_.get<std::string>());
    if (!c) return fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    out = *c;
    return true;
  }
  if (value_.is_array() && (value_.size() == 3 || value_.size() == 4) &&
      std::all_of(value_.begin(), value_.end(), [](auto& v) { return v.is_number(); })) {
    // Three components mean an opaque colour. The numbers are taken as they are, without scaling.
    out = {value_[0].get<float>(), value_[1].get<float>(), value_[2].get<float>(),
           value_.size() == 4 ? value_[3].get<float>() : 1.f};
    return true;
  }
  return fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
}
bool PropertyInput::stringList(std::vector<std::string>& out) {
  if (!value_.is_array() || !std::all_of(value_.begin(), value_.end(), [](auto& v) { return v.is_string(); }))
    return fail("expected a list of strings");
  out.clear();
  for (auto& v : value_) out.push_back(v.get<std::string>());
  return true;
}
// Yields the position in `names`, not the text, so a caller that casts it to an enum must list the
// names in the enum's order.
bool PropertyInput::choice(const std::vector<std::string_view>& names, int& out) {
  std::string joined;
  for (auto n : names) joined += (joined.empty() ? "" : ", ") + std::string(n);
  if (!value_.is_string()) return fail("expected one of: " + joined);
  auto s = value_.get<std::string>();
  for (std::size_t i = 0; i < names.size(); ++i)
    if (names[i] == s) {
      out = static_cast<int>(i);
      return true;
    }
  return fail(fmt::format("'{}' is not one of: {}", s, joined));
}
bool PropertyInput::sprite(render::SpriteHandle& out) {
  if (!value_.is_string()) return fail("expected a sprite name");
  auto name = value_.get<std::string>();
  const auto* reg = build_.lib.sprites();
  if (!reg) return true;  // no registry to check against: leave it empty
  out = reg->find(name);
  if (!out) return fail(fmt::format("unknown sprite '{}'", name));
  return true;
}
bool PropertyInput::actions(std::vector<ActionBinding>& out) {
  // Gathered here and moved to `out` at the very end, so an error in a later binding leaves the
  // caller's list untouched.
  std::vector<ActionBinding> bindings;
  // Checks one binding. A lone object is reported under the property's own path, such as
  // "/components/0/x", and an array element with its index added, such as "/components/0/x/1".
  auto one = [&](const nlohmann::json& j, const std::string& path) {
    PropertyInput in(j, path, build_);
    if (!j.is_object()) return in.fail("expected {\"action\": NAME, \"argument\": ...}");
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "action" && it.key() != "argument") return build_.fail(path + "/" + it.key(), "unknown key");
    auto name = j.find("action");
    if (name == j.end() || !name->is_string()) return build_.fail(path + "/action", "expected an action name");
    const std::string& action = name->get_ref<const std::string&>();
    const ActionArgument* kind = actionRegistry().argumentOf(action);
    if (!kind) return build_.fail(path + "/action", fmt::format("unknown action '{}'", action));
    // A missing argument is checked as null, so the action's argument kind decides whether it may
    // be left out. The error then points at the binding, as there is no "argument" entry to point
    // at.
    nlohmann::json argument = j.value("argument", nlohmann::json());
    if (auto why = ActionRegistry::checkArgument(*kind, argument); !why.empty())
      return build_.fail(path + (j.contains("argument") ? "/argument" : ""), fmt::format("{} ('{}')", why, action));
    bindings.push_back({action, std::move(argument)});
    return true;
  };
  if (value_.is_array()) {
    for (std::size_t i = 0; i < value_.size(); ++i)
      if (!one(value_[i], path_ + "/" + std::to_string(i))) return false;
  } else if (!one(value_, path_)) {
    return false;
  }
  out = std::move(bindings);
  return true;
}

const ActionRegistry& PropertyInput::actionRegistry() const { return build_.lib.actionRegistry(); }

// For handlers with nested values: the longer path makes an error name the inner entry and not the
// whole property.
PropertyInput PropertyInput::child(const nlohmann::json& value, std::string_view key) const {
  return PropertyInput(value, path_ + "/" + std::string(key), build_);
}

// Only queues the lookup, so true means that the value is a string and not that the node exists.
// `apply` runs after the handler has returned and must not capture the handler's locals by
// reference.
bool PropertyInput::nodeRef(std::function<void(Node*)> apply) {
  if (!value_.is_string()) return fail("expected a node path");
  build_.refs.push_back({build_.fileRoot, value_.get<std::string>(), std::move(apply), build_.file, path_});
  return true;
}

// ---- TemplateLibrary ------------------------------------------------------------------------------

TemplateLibrary::TemplateLibrary(std::filesystem::path root, const render::SpriteRegistry* sprites,
                                 const ComponentRegistry* registry)
    : root_(std::move(root)), sprites_(sprites), registry_(registry) {}

// Returns the parsed file, from the cache when it is there. A missing or invalid file is not
// cached, so it is read again on the next call and can succeed once it has been put right. On
// failure `error` has the file and message but no path.
const json* TemplateLibrary::document(std::string_view name, TemplateError& error) const {
  if (auto it = documents_.find(name); it != documents_.end()) return &it->second;
  auto path = root_ / (std::string(name) + ".json");
  error.file = path.generic_string();
  if (name.empty() || name.find("..") != std::string_view::npos) {
    error.message = fmt::format("invalid template name '{}'", name);
    return nullptr;
  }
  std::ifstream in(path);
  if (!in) {
    error.message = fmt::format("no template named '{}'", name);
    return nullptr;
  }
  std::stringstream buffer;
  buffer << in.rdbuf();
  // With exceptions turned off, a syntax error comes back as a discarded value.
  json doc = json::parse(buffer.str(), nullptr, false);
  if (doc.is_discarded()) {
    error.message = "not valid JSON";
    return nullptr;
  }
  // buildTemplate() keeps the returned pointer while included templates are added here, so the
  // container must not move its elements on insertion.
  auto [it, _] = documents_.emplace(std::string(name), std::move(doc));
  return &it->second;
}

std::unique_ptr<Node> TemplateLibrary::build(std::string_view name, TemplateError* error) const {
  // The values follow the member order of TemplateBuild; `depth` is left to its own initialiser
  // and starts at 0.
  TemplateBuild b{*this, {}, std::nullopt, {}, nullptr, {}};
  b.file = b.fileOf(name);
  auto node = b.buildTemplate(std::string(name), "");
  // A reference that cannot be resolved fails the whole template, even though its nodes were
  // built.
  if (node && !b.resolveRefs()) node.reset();
  if (!node) {
    TemplateError e = b.error.value_or(TemplateError{b.fileOf(name), "", "could not be built"});
    Log::error("ui template: {}", e.text());
    if (error) *error = e;
    return nullptr;
  }
  return node;
}

// Checks a template by building it in full and throwing the tree away, since bad properties,
// includes and references only show up in a build. Only success is remembered. A template that
// failed is built again next time, but from the cached document if it parsed, so an edited file
// needs clearCache() first.
bool TemplateLibrary::load(std::string_view name, TemplateError* error) const {
  if (checked_.count(name)) return true;
  auto node = build(name, error);
  if (!node) return false;
  checked_.emplace(std::string(name), true);
  return true;
}

// Attaches the finished tree, which the parent then owns; the returned pointer only refers to it.
// A null parent is logged and leaves `error` as it was.
Node* TemplateLibrary::instantiate(std::string_view name, Node* parent, TemplateError* error) const {
  if (!parent) {
    Log::error("ui template: instantiating '{}' needs a parent node", name);
    return nullptr;
  }
  auto node = build(name, error);
  if (!node) return nullptr;
  return parent->addChild(std::move(node));
}

Node* TemplateLibrary::instantiateInScene(std::string_view name, Scene& scene, TemplateError* error) const {
  auto node = build(name, error);
  if (!node) return nullptr;
  return scene.addRoot(std::move(node));
}

std::vector<std::string> TemplateLibrary::listAll() const {
  std::vector<std::string> out;
  std::error_code ec;
  if (!std::filesystem::is_directory(root_, ec)) return out;
  // The error_code forms are used here so that a directory that cannot be read ends the listing
  // and does not throw.
  for (auto it = std::filesystem::recursive_directory_iterator(root_, ec); it != std::filesystem::recursive_directory_iterator();
       it.increment(ec)) {
    if (ec) break;
    if (!it->is_regular_file() || it->path().extension() != ".json") continue;
    // Gives the name that document() expects: "menus/main.json" under the root is listed as
    // "menus/main".
    auto rel = std::filesystem::relative(it->path(), root_).replace_extension().generic_string();
    out.push_back(rel);
  }
  // Directory order is unspecified; sorting keeps listings and the errors from loadAll() in a
  // steady order.
  std::sort(out.begin(), out.end());
  return out;
}

std::vector<TemplateError> TemplateLibrary::loadAll() const {
  std::vector<TemplateError> errors;
  for (auto& name : listAll()) {
    TemplateError e;
    // Goes on after a failure, so one pass reports the first error of each broken template.
    if (!load(name, &e)) errors.push_back(e);
  }
  return errors;
}

const ActionRegistry& TemplateLibrary::actionRegistry() const { return actions_ ? *actions_ : ActionRegistry::global(); }

void TemplateLibrary::clearCache() {
  // Ends the life of the documents a running build points into, so it must not be called from
  // within one. Both caches go together: a name left in checked_ would let load() pass a changed
  // file without building it.
  documents_.clear();
  checked_.clear();
}

Node* instantiate(World& world, std::string_view templateName, Node* parent) {
  const TemplateLibrary* lib = world.resources().templates;
  if (!lib) {
    Log::error("ui template: no template library to instantiate '{}'", templateName);
    return nullptr;
  }
  // A given parent decides where the tree goes, whatever scene is active. Without one it becomes a
  // new root of the active scene.
  if (parent) return lib->instantiate(templateName, parent);
  Scene* s = world.activeScene();
  if (!s) {
    Log::error("ui template: no active scene to instantiate '{}' in", templateName);
    return nullptr;
  }
  return lib->instantiateInScene(templateName, *s);
}

}  // namespace tess::scene
