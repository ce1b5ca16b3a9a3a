/*
 * Binds the names written in UI templates to C++ types and their members. Each registration adds a
 * component type under a string name, then chains property names, each paired with a setter that
 * reads a PropertyInput into one member of the component. Setters answer true once the value is
 * stored and false when the input is refused, mostly through the shared helpers for nodes,
 * components and curves, with lambdas for plain values and checked input. The compiler checks the
 * members, but the strings are matched only against template text, so renaming one side calls for
 * changing the other by hand.
 */
#include "shell/view_components.h"

#include <string>

#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "shell/account_components.h"
#include "shell/audio_toggle.h"
#include "shell/debug_console.h"
#include "shell/festivals.h"
#include "shell/flow_items.h"
#include "shell/component_props.h"
#include "shell/template_props.h"
#include "shell/lobby_components.h"
#include "shell/message_popup.h"
#include "shell/overlays.h"
#include "shell/popups.h"
#include "shell/popups_manager.h"
#include "shell/review_service.h"
#include "shell/shell_texts.h"
#include "shell/sound.h"
#include "shell/views.h"
#include "shell/vip_required.h"

namespace tess::shell {
namespace {

using scene::Handle;
using scene::Node;
using scene::PropertyInput;
using props::componentProp;
using props::easeProp;
using props::nodeHandleProp;

// Builds the "audioType" setter for both toggle types; it compiles for any T that has an audioType
// member of type AudioType.
template <class T>
auto audioTypeProp() {
  return [](T& c, PropertyInput& in) {
    // Left unset on purpose: it is read only after choice() has succeeded and filled it.
    int i;
    if (!in.choice({"Music", "Sound"}, i)) return false;
    // The position in the word list becomes the enum value, so "Music" gives 0 and "Sound" gives
    // 1. The list must keep the order of AudioType's enumerators; reordering either one alone
    // would swap the toggles without a compile error.
    c.audioType = static_cast<AudioType>(i);
    return true;
  };
}

void registerViews(scene::ComponentRegistry& r) {
  r.add<Tab>("Tab")
      .prop("rectTransform", nodeHandleProp<Tab>(&Tab::rectNode))
      .prop("canvasGroup", componentProp<Tab, scene::CanvasGroup>(&Tab::canvasGroupRef))
      .prop("sign", [](Tab& t, PropertyInput& in) {
        // Read into a local first, so a refused value leaves the tab's sign as it was: 0 or 2
        // parses as an integer but fails the next check before the assignment.
        int v;
        if (!in.integer(v)) return false;
        if (v != 1 && v != -1) return in.fail("the sign must be 1 or -1");
        t.sign = v;
        return true;
      });
  r.add<BasePopupLayout>("BasePopupLayout")
      .prop("desiredWithd", [](BasePopupLayout& l, PropertyInput& in) { return in.number(l.desiredWidth); })
      .prop("desiredHeight", [](BasePopupLayout& l, PropertyInput& in) { return in.number(l.desiredHeight); })
      .prop("xMargins", [](BasePopupLayout& l, PropertyInput& in) { return in.number(l.xMargins); })
      .prop("yMargins", [](BasePopupLayout& l, PropertyInput& in) { return in.number(l.yMargins); });
  // No properties are bound here, so a template can place this component by name but sets none of
  // its members through this entry.
  r.add<MessagePopup>("MessagePopup");
  r.add<FestivalsManager>("FestivalsManager")
      .prop("newYearHatImages", props::componentListProp<FestivalsManager, scene::Image>(&FestivalsManager::newYearHatImages));
  r.add<HorizontalFlowItem>("HorizontalFlowItem")
      .prop("_rectTransform", nodeHandleProp<HorizontalFlowItem>(&HorizontalFlowItem::_rectTransform));
  r.add<VerticalFlowItem>("VerticalFlowItem")
      .prop("_rectTransform", nodeHandleProp<VerticalFlowItem>(&VerticalFlowItem::_rectTransform));
  r.add<PopupsManager>("PopupsManager")
      .prop("container", nodeHandleProp<PopupsManager>(&PopupsManager::container))
      .prop("dontDestroyOnLoad", [](PopupsManager& m, PropertyInput& in) { return in.boolean(m.dontDestroyOnLoad); });
}

void registerHub(scene::ComponentRegistry& r) {
  // The builder is kept in a variable because the loops below add properties to it in separate
  // statements rather than in one chain.
  auto b = r.add<PopUps>("PopUps");
  // One row per node slot: the template's property name and the PopUps member it fills. A new slot
  // needs the member in PopUps and a row here; without the row, templates have no name to set it
  // by.
  const std::pair<const char*, scene::NodeHandle PopUps::*> nodes[] = {
      {"notEnoughRedGameobject", &PopUps::notEnoughRedGameobject},
      {"notEnoughGreenGameobject", &PopUps::notEnoughGreenGameobject},
      {"notEnoughGoldGameobject", &PopUps::notEnoughGoldGameobject},
      {"exitGameobject", &PopUps::exitGameobject},
      {"waitingGameobject", &PopUps::waitingGameobject},
      {"maintenanceGameobject", &PopUps::maintenanceGameobject},
      {"vipRequiredGameobject", &PopUps::vipRequiredGameobject},
      {"vipExpiredGameobject", &PopUps::vipExpiredGameobject},
      {"vipInfoGameobject", &PopUps::vipInfoGameobject},
      {"vipBuyGameobject", &PopUps::vipBuyGameobject},
      {"vipEditNameGameobject", &PopUps::vipEditNameGameobject},
      {"lostConnectionGameobject", &PopUps::lostConnectionGameobject},
      {"avatarVIPGameobject", &PopUps::avatarVIPGameobject},
      {"avatarSimpleGameobject", &PopUps::avatarSimpleGameobject},
  };
  for (const auto& [name, member] : nodes) b.prop(name, nodeHandleProp<PopUps>(member));
  // Buttons have their own table because these members are typed component handles, bound with
  // componentProp, while the slots above hold plain nodes.
  const std::pair<const char*, Handle<scene::Button> PopUps::*> buttons[] = {
      {"buyChipsButton", &PopUps::buyChipsButton},
      {"buyChipsGreenButton", &PopUps::buyChipsGreenButton},
      {"freeChipsButton", &PopUps::freeChipsButton},
      {"exitNotEnoughButton", &PopUps::exitNotEnoughButton},
      {"exitNotEnoughGreenButton", &PopUps::exitNotEnoughGreenButton},
      {"exitNotEnoughGoldButton", &PopUps::exitNotEnoughGoldButton},
  };
  for (const auto& [name, member] : buttons) b.prop(name, componentProp<PopUps, scene::Button>(member));
  b.prop("usernameText", componentProp<PopUps, scene::Text>(&PopUps::usernameText))
      .prop("toast", componentProp<PopUps, ToastView>(&PopUps::toast))
      .prop("vipColor", [](PopUps& p, PropertyInput& in) { return in.color(p.vipColor); });
}

void registerOverlays(scene::ComponentRegistry& r) {
  r.add<Spinner>("Spinner").prop("degreesPerSecond", [](Spinner& s, PropertyInput& in) { return in.number(s.degreesPerSecond); });
  r.add<LostConnectionUI>("LostConnectionUI")
      .prop("connectingText", componentProp<LostConnectionUI, scene::Text>(&LostConnectionUI::connectingText))
      .prop("startColor", [](LostConnectionUI& l, PropertyInput& in) { return in.color(l.startColor); })
      .prop("endColor", [](LostConnectionUI& l, PropertyInput& in) { return in.color(l.endColor); })
      .prop("animationCurve", easeProp<LostConnectionUI>(&LostConnectionUI::animationCurve));
  r.add<DebugConsole>("DebugConsole")
      .prop("dontDestroyOnLoad", [](DebugConsole& c, PropertyInput& in) { return in.boolean(c.dontDestroyOnLoad); });
  r.add<ReviewService>("ReviewService")
      .prop("dontDestroyOnLoad", [](ReviewService& s, PropertyInput& in) { return in.boolean(s.dontDestroyOnLoad); });
  r.add<MaintenanceUI>("MaintenanceUI")
      .prop("closeButton", componentProp<MaintenanceUI, scene::Button>(&MaintenanceUI::closeButton));
  r.add<ToastView>("ToastView");
}

void registerSound(scene::ComponentRegistry& r) {
  // Property names belong to their component: "loop" here writes loopSourceLoops, while the same
  // word on MusicManager writes that class's own loop.
  r.add<SoundManager>("SoundManager")
      .prop("clips", [](SoundManager& s, PropertyInput& in) {
        // [{"name": "Button Down", "volume": 0.8}, ...]
        const auto& j = in.json();
        if (!j.is_array()) return in.fail("expected a list of {\"name\", \"volume\"}");
        // The list is built aside and moved into the manager only after every entry has passed, so
        // a bad third entry leaves the previous clips whole instead of two new ones. An empty
        // array is valid and clears the list.
        std::vector<NamedAudioClip> clips;
        for (const auto& e : j) {
          // The key's presence is tested before e["name"] is read, because indexing a const JSON
          // object with a missing key is undefined behaviour.
          if (!e.is_object() || !e.contains("name") || !e["name"].is_string())
            return in.fail("every clip needs a \"name\"");
          NamedAudioClip c;
          c.name = e["name"].get<std::string>();
          // The volume is optional: an entry without it keeps the default of NamedAudioClip, while
          // one of another type, such as "0.8" in quotes, refuses the whole list.
          if (auto v = e.find("volume"); v != e.end()) {
            if (!v->is_number()) return in.fail("a clip's \"volume\" must be a number");
            c.volume = v->get<float>();
          }
          // Compares with the entries accepted so far, which is enough to catch each repeat at its
          // second appearance. The match is exact, so "Click" and "click" count as two clips.
          for (const auto& other : clips)
            if (other.name == c.name) return in.fail("the clip '" + c.name + "' is listed twice");
          clips.push_back(std::move(c));
        }
        s.clips = std::move(clips);
        return true;
      })
      .prop("sfxEnabled", [](SoundManager& s, PropertyInput& in) { return in.boolean(s.sfxEnabled); })
      .prop("loopEnabled", [](SoundManager& s, PropertyInput& in) { return in.boolean(s.loopEnabled); })
      .prop("loop", [](SoundManager& s, PropertyInput& in) { return in.boolean(s.loopSourceLoops); });
  // "musicClip" takes a clip's name as text; it is stored as given, with no lookup at this point.
  r.add<MusicManager>("MusicManager")
      .prop("musicClip", [](MusicManager& m, PropertyInput& in) { return in.string(m.musicClipName); })
      .prop("loop", [](MusicManager& m, PropertyInput& in) { return in.boolean(m.loop); });
  r.add<AudioToggle>("AudioToggle")
      .prop("audioType", audioTypeProp<AudioToggle>())
      .prop("handle", nodeHandleProp<AudioToggle>(&AudioToggle::handle))
      .prop("background", nodeHandleProp<AudioToggle>(&AudioToggle::background))
      .prop("activeSprite", [](AudioToggle& t, PropertyInput& in) { return in.sprite(t.activeSprite); })
      .prop("inactiveSprite", [](AudioToggle& t, PropertyInput& in) { return in.sprite(t.inactiveSprite); })
      .prop("time", [](AudioToggle& t, PropertyInput& in) { return in.number(t.time); })
      .prop("ease", easeProp<AudioToggle>(&AudioToggle::ease));
  r.add<AudioToggle2>("AudioToggle2")
      .prop("audioType", audioTypeProp<AudioToggle2>())
      .prop("buttonImage", componentProp<AudioToggle2, scene::Image>(&AudioToggle2::buttonImage))
      .prop("buttonImageChild", componentProp<AudioToggle2, scene::Image>(&AudioToggle2::buttonImageChild))
      .prop("buttonImageLine", nodeHandleProp<AudioToggle2>(&AudioToggle2::buttonImageLine))
      .prop("activeSprite", [](AudioToggle2& t, PropertyInput& in) { return in.sprite(t.activeSprite); })
      .prop("inactiveSprite", [](AudioToggle2& t, PropertyInput& in) { return in.sprite(t.inactiveSprite); })
      .prop("activeColor", [](AudioToggle2& t, PropertyInput& in) { return in.color(t.activeColor); })
      .prop("inactiveColor", [](AudioToggle2& t, PropertyInput& in) { return in.color(t.inactiveColor); });
  r.add<OnButtonClickPlaySound>("OnButtonClickPlaySound");
}

}  // namespace

// The single entry point: the first four calls are the local groups above, the rest are declared
// in headers. All write to the same registry, and a new group becomes available to templates
// through this function only once it is called here.
void registerViewComponents(scene::ComponentRegistry& r) {
  registerViews(r);
  registerHub(r);
  registerOverlays(r);
  registerSound(r);
  registerScrollComponents(r);
  registerLobbyComponents(r);
  registerAccountComponents(r);
  registerShellTexts(r);
  registerVipPopups(r);
}

}  // namespace tess::shell
