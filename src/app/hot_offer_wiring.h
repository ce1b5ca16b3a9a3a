#pragma once
// Wires the hot offers, the real-card offer and its gift form into the session: the popup's way to
// the store's offer tab, the lobby's real-card decorations, the popup hub's form entry points and
// the form's two requests.

namespace tess::link {
class HubRequests;
}
namespace tess::shell {
class MenuManager;
}

namespace tess::app {

void bindHotOffersAndRealCard(link::HubRequests& requests, shell::MenuManager& lobby);

}  // namespace tess::app
