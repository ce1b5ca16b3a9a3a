#pragma once
// Makes the views around the table nameable in UI templates.

namespace tess::scene {
class ComponentRegistry;
}

namespace tess::table {

void registerTableViewComponents(scene::ComponentRegistry& registry);

}  // namespace tess::table
