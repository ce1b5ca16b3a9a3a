#pragma once
// The team views that templates name.

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::teams {

void registerTeamViews(scene::ComponentRegistry& registry);

}  // namespace tess::teams
