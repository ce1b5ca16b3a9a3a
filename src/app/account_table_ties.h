#pragma once
// The friends popup tied to the card table: a create the server allowed makes the table the
// player's, with the partner selection, the password and its copy button; a join the server allowed
// shows the seats loading and the waiting panel. Main thread.

namespace tess::shell {
class FriendsPopup;
}

namespace tess::app {

void tieFriendsPopupToTable(shell::FriendsPopup& popup);

}  // namespace tess::app
