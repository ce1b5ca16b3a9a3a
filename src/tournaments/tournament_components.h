#pragma once
// The names under which UI templates find the tournament screens' components.

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::tournaments {

void registerTournamentViews(scene::ComponentRegistry& registry);

}  // namespace tess::tournaments
