#pragma once
// Ending the player's session on this device. Logging out and deleting the account erase the whole
// preference storage (the last sign-in kind, the guest mark, the language, the sound switches and
// every other key), so that the next start begins at the login panel as after a fresh install; the
// application then quits.

namespace tess::shell {

// Erases every stored preference and writes the empty storage at once; false (logged) when there
// are no settings or the write failed.
bool EraseDevicePreferences();

}  // namespace tess::shell
