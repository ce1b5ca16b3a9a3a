/*
 * Switches the New Year hats on or off from a parsed server reply. The manager registers itself on
 * creation, and each valid list sets both the stored flag and the hats.
 */
#include "shell/festivals.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"

namespace tess::shell {
namespace {
scene::Handle<FestivalsManager> g_instance;
}  // namespace

FestivalsManager* FestivalsManager::instance() { return g_instance.get(); }

void FestivalsManager::onCreated() { g_instance = this; }

void FestivalsManager::onDestroy() {
  // An older manager that goes away must not unregister a newer one.
  if (g_instance.get() == this) g_instance.reset();
}

void FestivalsManager::Parse(const nlohmann::json& json) {
  if (!json.is_array()) {
    Log::error("festivals: the reply is not a list; the decorations stay as they are");
    return;
  }
  bool newYear = false;
  for (const auto& entry : json) {
    if (!entry.is_object()) continue;
    auto title = entry.find("title");
    // The type is tested before get_ref, which throws on a mismatch.
    if (title != entry.end() && title->is_string() && title->get_ref<const std::string&>() == kNewYearTitle) {
      newYear = true;
      break;
    }
  }
  newYear_ = newYear;
  showHats(newYear);
}

void FestivalsManager::showHats(bool shown) {
  // Images already destroyed yield null and are skipped.
  for (const auto& hat : newYearHatImages)
    if (scene::Image* image = hat.get()) image->node().setActive(shown);
}

}  // namespace tess::shell
