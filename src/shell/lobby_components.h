#pragma once
// Registers the component names of the sign-in panels, the loading screen, the lobby, its carousel
// and room cards, and the UI widgets (part of registerViewComponents).

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::shell {

void registerLobbyComponents(scene::ComponentRegistry& registry);

}  // namespace tess::shell
