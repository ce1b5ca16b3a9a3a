/*
 * Looks up component types by name and owns the shared registry, which is filled on first use.
 */
#include "platform/scene/component_registry.h"

namespace tess::scene {

const ComponentRegistry::Type* ComponentRegistry::find(std::string_view name) const {
  auto it = types_.find(name);
  // Null means an unknown name; otherwise the pointer refers into the map's own entry.
  return it == types_.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [k, _] : types_) out.push_back(k);
  return out;
}

ComponentRegistry& ComponentRegistry::global() {
  static ComponentRegistry registry = [] {
    ComponentRegistry r;
    registerSceneComponents(r);
    return r;
  }();
  return registry;
}

}  // namespace tess::scene
