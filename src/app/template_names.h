#pragma once
// Everything the client's UI templates may name: the start-up behaviours, the views, popups,
// overlays and sound components, and the actions that widget events call. Registered once at
// start-up, before the first template loads; the template walk test registers the same set.

#include <string_view>

namespace tess::scene {
class ActionRegistry;
class ComponentRegistry;
}  // namespace tess::scene

namespace tess::app {

// "navigate" with a whole-number argument: loads the scene of that build index in place of every
// open scene (Navigator.NavigateTo), e.g. {"action": "navigate", "argument": 2}.
inline constexpr std::string_view kNavigateAction = "navigate";

void registerTemplateNames(scene::ComponentRegistry& components, scene::ActionRegistry& actions);

}  // namespace tess::app
