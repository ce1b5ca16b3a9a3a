#pragma once
// UI templates: one JSON file per screen, popup or prefab under a root folder (assets/ui), named by
// their path without ".json" ("samples/hand").
//
// A node is an object with "name", "tag", "active", "rect" (anchorMin, anchorMax, pivot,
// anchoredPosition, sizeDelta, z, scale, rotation), "components" (objects with "type" and the
// type's properties) and "children". A child may instead be an instance of another template:
// {"template": "samples/card", "name": ..., "rect": ..., "active": ..., "overrides": {"Label":
// {"Text": {"text": "..."}, "rect": {...}, "active": false}}}, the override keys being paths from
// the instance's root ("" the root itself).
//
// Loading is strict: an unknown key, component or property, a value of the wrong type, a missing
// nested template, sprite or referenced node, or nodes nested deeper than kMaxTemplateDepth is an
// error naming the file and the JSON path, and nothing is made.

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tess::render {
class SpriteRegistry;
}

namespace tess::scene {

class ActionRegistry;
class ComponentRegistry;
class Node;
class Scene;
class World;

// The deepest nesting of nodes a template may have, counted through the templates it includes.
inline constexpr int kMaxTemplateDepth = 64;

struct TemplateError {
  std::string file;     // e.g. "assets/ui/samples/hand.json"
  std::string path;     // JSON pointer, e.g. "/children/2/components/0/color"
  std::string message;
  std::string text() const;  // "file: path: message"
};

class TemplateLibrary {
 public:
  // `sprites` may be null: sprite names then are not checked and resolve to nothing.
  TemplateLibrary(std::filesystem::path root, const render::SpriteRegistry* sprites,
                  const ComponentRegistry* registry = nullptr);

  const std::filesystem::path& root() const { return root_; }

  // Parses and checks a template (and every template it nests). Cached once it succeeded.
  // False with the error logged (and copied to `error`) when it is broken.
  bool load(std::string_view name, TemplateError* error = nullptr) const;
  // A new detached tree of the template; no hooks have run. Null (logged) on error.
  std::unique_ptr<Node> build(std::string_view name, TemplateError* error = nullptr) const;
  // Builds the template under `parent` (keeping the template's local layout) and runs its hooks.
  Node* instantiate(std::string_view name, Node* parent, TemplateError* error = nullptr) const;
  // Builds the template as a root of `scene`.
  Node* instantiateInScene(std::string_view name, Scene& scene, TemplateError* error = nullptr) const;

  // Every template under the root, sorted ("samples/hand", ...).
  std::vector<std::string> listAll() const;
  // Loads every template; the errors of the broken ones.
  std::vector<TemplateError> loadAll() const;

  void clearCache();
  const render::SpriteRegistry* sprites() const { return sprites_; }
  // The actions that widget event bindings name (ActionRegistry::global() unless set).
  void setActionRegistry(const ActionRegistry* actions) { actions_ = actions; }
  const ActionRegistry& actionRegistry() const;

 private:
  friend struct TemplateBuild;
  const nlohmann::json* document(std::string_view name, TemplateError& error) const;

  std::filesystem::path root_;
  const render::SpriteRegistry* sprites_;
  const ComponentRegistry* registry_;
  const ActionRegistry* actions_ = nullptr;
  mutable std::map<std::string, nlohmann::json, std::less<>> documents_;
  mutable std::map<std::string, bool, std::less<>> checked_;
};

// Instantiates through the world's template library (World::resources().templates).
Node* instantiate(World& world, std::string_view templateName, Node* parent);

}  // namespace tess::scene
