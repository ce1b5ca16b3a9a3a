#pragma once
// Registers the component names of the account screens: the side menu, the settings screen, the
// account popups, the blocked-account popup and their text components (part of
// registerViewComponents).

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::shell {

void registerAccountComponents(scene::ComponentRegistry& registry);

}  // namespace tess::shell
