#pragma once
// The team views that templates name.

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::teams {

void registerTeamViews(scene::ComponentRegistry& registry);
// The views of joining teams: notifications, the profile's team block, the search.
void registerTeamMemberViews(scene::ComponentRegistry& registry);

}  // namespace tess::teams
