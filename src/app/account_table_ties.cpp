/*
 * Fills two service callbacks of the friends popup with lambdas that capture nothing and look the
 * table up on each call, so the popup can be tied before a table exists.
 */
#include "app/account_table_ties.h"

#include "localisation/texts.h"
#include "platform/core/log.h"
#include "shell/friends_popup.h"
#include "table/game_manager.h"
#include "table/game_menu_manager.h"

namespace tess::app {
namespace {

// May return null, after logging an error that starts with the given text; both callbacks then do
// nothing.
table::GameManager* table(const char* what) {
  table::GameManager* g = table::GameManager::instance();
  if (!g) Log::error("{}: there is no table", what);
  return g;
}

}  // namespace

void tieFriendsPopupToTable(shell::FriendsPopup& popup) {
  popup.services.startPartnerSelection = [](const std::string& password) {
    table::GameManager* g = table("friends");
    if (!g) return;
    g->Master = true;
    g->InitializePartnerSelect();
    g->SetPasswordText(password);
    // Without a menu manager the table still gets its password; only the tooltip, copy button and
    // partner text are skipped.
    if (table::GameMenuManager* m = g->gameMenuManager.get()) {
      m->SetPasswordTooltipText(LanguageManager::Friends_TapToCopy());
      m->ShowPasswordTooltip();
      m->SetCopyPasswordButtonActive(true);
      m->SetSelectPartnerTextActive(true);
    }
  };
  popup.services.showJoinWaiting = [] {
    table::GameManager* g = table("friends");
    if (!g) return;
    g->SetAllUsersLoading(true);
    g->EnableWaitingPanel(true);
  };
}

}  // namespace tess::app
