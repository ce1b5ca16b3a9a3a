/*
 * Clears the preferences held by the settings and saves them in the same call; the result is true
 * only when that save succeeded, so a caller can tell a finished erase from a failed write.
 */
#include "shell/device_session.h"

#include "link/settings.h"
#include "platform/core/log.h"

namespace tess::shell {

bool EraseDevicePreferences() {
  link::Settings* settings = link::Settings::instance();
  if (!settings) {
    Log::error("session: no settings, so no preferences to erase");
    return false;
  }
  Preferences& preferences = settings->preferences();
  preferences.deleteAll();
  if (!preferences.save()) {
    Log::error("session: the erased preferences could not be written");
    return false;
  }
  Log::info("session: every stored preference was erased");
  return true;
}

}  // namespace tess::shell
