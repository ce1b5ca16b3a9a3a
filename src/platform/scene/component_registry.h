#pragma once
// The component types UI templates may name, with the properties each accepts.
//
// A property setter reads its JSON value through PropertyInput, which checks the type and
// reports a clear error (with the JSON path) when the value does not fit.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/sprites.h"
#include "platform/render/types.h"
#include "platform/scene/component.h"
#include "platform/scene/math.h"

namespace tess::scene {

class ActionRegistry;
struct ActionBinding;
class Node;
struct TemplateBuild;

class PropertyInput {
 public:
  PropertyInput(const nlohmann::json& value, std::string path, TemplateBuild& build)
      : value_(value), path_(std::move(path)), build_(build) {}

  const nlohmann::json& json() const { return value_; }
  const std::string& path() const { return path_; }

  bool number(float& out);
  bool integer(int& out);
  bool boolean(bool& out);
  bool string(std::string& out);
  bool vec2(Vec2& out);
  bool vec3(Vec3& out);  // [x, y, z] or [x, y] (z = 0)
  bool color(render::Color& out);  // "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1
  bool stringList(std::vector<std::string>& out);
  // One of `names`; the index goes to `out`.
  bool choice(const std::vector<std::string_view>& names, int& out);
  // A sprite of the registry by name.
  bool sprite(render::SpriteHandle& out);
  // A node of the same template by path from its root ("" the root); `apply` runs once the whole
  // tree exists.
  bool nodeRef(std::function<void(Node*)> apply);
  // One action binding ({"action": NAME, "argument": ...}) or a list of them; each name must be
  // registered in the template library's action registry and its argument must fit.
  bool actions(std::vector<ActionBinding>& out);
  // The registry those bindings are checked against.
  const ActionRegistry& actionRegistry() const;
  // An input for a part of this value, its path extended by `key` (an object key or an index).
  PropertyInput child(const nlohmann::json& value, std::string_view key) const;
  // Records an error at this property.
  bool fail(std::string message);

 private:
  const nlohmann::json& value_;
  std::string path_;
  TemplateBuild& build_;
};

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  using Setter = std::function<bool(Component&, PropertyInput&)>;

  struct Type {
    std::string name;
    Factory make;
    std::map<std::string, Setter, std::less<>> properties;
    // Finds this type's component on a node (for overrides).
    std::function<Component*(Node&)> find;
  };

  template <class T>
  class Builder {
   public:
    explicit Builder(Type& type) : type_(type) {}
    template <class F>
    Builder& prop(std::string name, F setter) {
      type_.properties[std::move(name)] = [setter](Component& c, PropertyInput& in) -> bool {
        return setter(static_cast<T&>(c), in);
      };
      return *this;
    }

   private:
    Type& type_;
  };

  template <class T>
  Builder<T> add(std::string name) {
    auto& t = types_[name];
    t.name = name;
    t.make = [] { return std::make_unique<T>(); };
    t.find = [](Node& n) -> Component* { return findOn<T>(n); };
    return Builder<T>(t);
  }

  const Type* find(std::string_view name) const;
  std::vector<std::string> names() const;

  // The registry templates use unless told otherwise: the scene's own widgets, plus whatever other
  // modules add at start-up.
  static ComponentRegistry& global();

 private:
  template <class T>
  static Component* findOn(Node& n);
  std::map<std::string, Type, std::less<>> types_;
};

// Registers the scene graph's own components (canvas, images, texts, buttons, ...).
void registerSceneComponents(ComponentRegistry& registry);

}  // namespace tess::scene

#include "platform/scene/node.h"

template <class T>
tess::scene::Component* tess::scene::ComponentRegistry::findOn(Node& n) {
  return n.getComponent<T>();
}
