#pragma once
// Makes the table's behaviours nameable in UI templates: the controller, the hand, the cards, the
// seats, the table menu with its bidding panel, and the result panels, with the nodes each binds.

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::table {

void registerTableComponents(scene::ComponentRegistry& registry);

}  // namespace tess::table
