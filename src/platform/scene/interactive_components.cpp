// Template properties of the interactive widgets.
#include "platform/scene/component_registry.h"

namespace tess::scene {

void registerInteractiveComponents(ComponentRegistry&) {}

}  // namespace tess::scene
