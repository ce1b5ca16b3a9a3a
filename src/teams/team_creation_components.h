#pragma once
// The components of creating a team, its logo editor and its information screen, by the names the
// templates use.

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::teams {

void registerTeamCreationViews(scene::ComponentRegistry& registry);

}  // namespace tess::teams
