#pragma once
// Makes the start-up behaviours nameable in UI templates and registers the four scenes of the
// start-up chain with the world.

namespace tess::scene {
class ComponentRegistry;
class SceneRegistry;
}  // namespace tess::scene

namespace tess::startup {

// SplashScene, LanguageScene, SceneLoading, MainScene, MainCanvas, Navigator, ExitPopUp with its
// labels (Localization_ExitPopUp) and EventSystemManager, with their references to other nodes of the same template.
void registerStartupComponents(scene::ComponentRegistry& registry);

// "Splash" (index 0), "Language" (1), "MainMenuLoading" (2) and "Main" (3), each made from its
// template under assets/ui/scenes.
void registerStartupScenes(scene::SceneRegistry& registry);

}  // namespace tess::startup
