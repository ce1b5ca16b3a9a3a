/*
 * Connects the property names used in templates with the members of the start-up components, and
 * the scene names with their templates. A reference to another node is handled in two stages: the
 * property reader takes the path, and a callback fills the member's handle when it is given the
 * node. The scenes need these component names when their templates are built, so both
 * registrations come before the first scene is loaded.
 */
#include "shell/startup_components.h"

#include "platform/scene/sound/audio_source.h"

#include <string>

#include "platform/core/log.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene.h"
#include "shell/event_system_manager.h"
#include "shell/exit_popup.h"
#include "shell/exit_popup_texts.h"
#include "shell/language_scene.h"
#include "shell/main_scene.h"
#include "shell/scene_loading.h"
#include "shell/splash_scene.h"
#include "shell/startup_scene_names.h"

namespace tess::startup {
namespace {

// A property naming another node of the template (a path from its root); the member takes that
// node's component of type C, and a node without one is a template error.
template <class Owner, class C>
auto componentRef(scene::Handle<C> Owner::*member, const char* what) {
  // `what` is kept as a bare pointer for as long as the reader exists, so callers must pass a
  // string that lasts, such as a literal.
  return [member, what](Owner& owner, scene::PropertyInput& in) {
    scene::Handle<scene::Component> self(&owner);
    std::string path = in.path();
    // The callback may run after the reader has returned, so it holds a handle to the owner and
    // its own copy of the path instead of the references. The cast back is valid because the
    // handle was made from an Owner.
    return in.nodeRef([self, member, what, path](scene::Node* n) {
      auto* o = static_cast<Owner*>(self.get());
      if (!o || !n) return;
      C* c = n->getComponent<C>();
      if (!c) Log::error("template: {}: node '{}' has no {}", path, n->name(), what);
      // If the component is missing, this stores an empty handle after the error is logged, so the
      // owner has to test the member before using it.
      o->*member = scene::Handle<C>(c);
    });
  };
}

// Needs no component lookup, and unlike componentRef it passes a null node on to the handle.
template <class Owner>
auto nodeRef(scene::NodeHandle Owner::*member) {
  return [member](Owner& owner, scene::PropertyInput& in) {
    scene::Handle<scene::Component> self(&owner);
    return in.nodeRef([self, member](scene::Node* n) {
      if (auto* o = static_cast<Owner*>(self.get())) o->*member = scene::NodeHandle(n);
    });
  };
}

}  // namespace

void registerStartupComponents(scene::ComponentRegistry& r) {
  using scene::Button;
  using scene::Graphic;
  // The sound components may have been registered already by another caller; the splash's
  // `soundSource` needs them either way.
  if (!r.find("AudioSource")) scene::registerSoundComponents(r);
  // The component type to look for is deduced from the member's declaration; the text beside it
  // serves only the error message.
  r.add<SplashScene>("SplashScene")
      .prop("splashImage", componentRef(&SplashScene::splashImage, "graphic"))
      .prop("textImage", componentRef(&SplashScene::textImage, "graphic"))
      .prop("backgroundImage", componentRef(&SplashScene::backgroundImage, "graphic"))
      .prop("soundSource", componentRef(&SplashScene::soundSource, "audio source"));
  r.add<LanguageScene>("LanguageScene")
      .prop("black", componentRef(&LanguageScene::black, "graphic"))
      .prop("btnRussian", componentRef(&LanguageScene::btnRussian, "button"))
      .prop("btnEnglish", componentRef(&LanguageScene::btnEnglish, "button"))
      .prop("btnArmenian", componentRef(&LanguageScene::btnArmenian, "button"));
  r.add<SceneLoading>("SceneLoading")
      .prop("slider", componentRef(&SceneLoading::slider, "image"))
      .prop("canvas", nodeRef(&SceneLoading::canvas))
      .prop("cam", nodeRef(&SceneLoading::cam));
  r.add<MainScene>("MainScene").prop("blackImage", componentRef(&MainScene::blackImage, "graphic"));
  r.add<MainCanvas>("MainCanvas").prop("canvas", componentRef(&MainCanvas::canvas, "canvas"));
  r.add<Navigator>("Navigator");
  r.add<ExitPopUp>("ExitPopUp")
      .prop("buttonYes", componentRef(&ExitPopUp::buttonYes, "button"))
      .prop("buttonNo", componentRef(&ExitPopUp::buttonNo, "button"));
  registerExitPopupTexts(r);
  r.add<EventSystemManager>("EventSystemManager")
      .prop("dontDestroyOnLoad",
            [](EventSystemManager& m, scene::PropertyInput& in) { return in.boolean(m.dontDestroyOnLoad); });
}

void registerStartupScenes(scene::SceneRegistry& registry) {
  // The conversions are spelt out because a string_view does not turn into a std::string
  // implicitly.
  registry.add({std::string(kSplashScene), kSplashIndex, nullptr, std::string(kSplashTemplate)});
  registry.add({std::string(kLanguageScene), kLanguageIndex, nullptr, std::string(kLanguageTemplate)});
  registry.add({std::string(kLoaderScene), kLoaderIndex, nullptr, std::string(kLoaderTemplate)});
  registry.add({std::string(kMainScene), kMainIndex, nullptr, std::string(kMainTemplate)});
}

}  // namespace tess::startup
