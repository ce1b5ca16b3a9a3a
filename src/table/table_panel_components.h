#pragma once
// Makes the table's panels nameable in UI templates: the waiting panel, the chat panel with its
// clouds and phrase panel, the bottom panel, the table's popups and the fast game's two popups.

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::table {

void registerTablePanelComponents(scene::ComponentRegistry& registry);

}  // namespace tess::table
