#pragma once
// Registers the template names of the views, the popup hub and queue, the overlays and the sound
// components, so that UI templates can place them. Call once at start-up (and in tests) before
// loading templates.

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::shell {

void registerViewComponents(scene::ComponentRegistry& registry);
// The scroll views: the recycling list with its sample row, and the carousel's three components.
void registerScrollComponents(scene::ComponentRegistry& registry);

}  // namespace tess::shell
