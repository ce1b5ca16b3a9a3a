/*
 * Runs the offers view: Open shows the rate-us prompt (kind 1) or the update prompt (kind 2), or
 * queues web pages (kind 3). For pages, openNextPage takes addresses from webViewURLs until
 * offerPageAddress accepts one and shows it; OnReceivedMessage closes that page and goes on to the
 * next through CheckOffersLeftToShow. pageShown_ joins these steps: while it is true, Open only
 * adds pages to the queue. Calls to the rest of the program go through the shared Services, whose
 * functions may be unset.
 */
#include "economy/offers.h"

#include "economy/offer_pages.h"
#include "localisation/language.h"
#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/while_alive.h"
#include "platform/sdk/page_view.h"
#include "shell/component_props.h"

namespace tess::economy {
namespace {

scene::Handle<Offers>& offersInstance() {
  static scene::Handle<Offers> h;
  return h;
}

void activate(const scene::NodeHandle& n, bool on) {
  if (scene::Node* node = n.get()) node->setActive(on);
}

template <class T>
void activateAll(const std::vector<scene::Handle<T>>& items, bool on) {
  for (const auto& item : items)
    if (T* c = item.get()) c->node().setActive(on);
}

}  // namespace

Offers::Services& Offers::services() {
  static Services s;
  return s;
}

Offers* Offers::instance() { return offersInstance().get(); }

void Offers::onCreated() {
  offersInstance() = this;
  auto at = [this](std::string_view path) -> scene::Node* {
    scene::Node* n = node().find(path);
    if (!n) Log::error("offers: the view's template has no {}", path);
    return n;
  };
  auto button = [&](std::string_view path) -> scene::Handle<scene::Button> {
    scene::Node* n = at(path);
    return n ? n->getComponent<scene::Button>() : nullptr;
  };
  if (!prompt) prompt = at("Prompt");
  if (!offerImage) offerImage = at("Prompt/Picture");
  if (!rateUsPicture) rateUsPicture = at("Prompt/Picture/RateUs");
  if (!updatePicture) updatePicture = at("Prompt/Picture/Update");
  // The order matters, because the buttons are bound by index: 0 for rated, 1 for rate, 2 for
  // later. A list that is already filled is kept whole, so it must follow the same order.
  if (rateUsButtons.empty())
    rateUsButtons = {button("Prompt/RateUs/Rated"), button("Prompt/RateUs/Rate"), button("Prompt/RateUs/Later")};
  if (updateButtons.empty()) updateButtons = {button("Prompt/Update"), button("Prompt/Close")};
  if (updateTextGameobjects.empty())
    updateTextGameobjects = {at("Prompt/UpdateTitle"), at("Prompt/UpdateText1"), at("Prompt/UpdateText2")};
  if (!webView) {
    scene::Node* n = at("PageView");
    webView = n ? n->getComponent<sdk::StandInPageView>() : nullptr;
  }
  scene::Handle<Offers> self(this);
  auto bind = [&](const std::vector<scene::Handle<scene::Button>>& buttons, std::size_t i, void (Offers::*handler)()) {
    // A missing button costs only its own click; the others are still bound.
    if (i >= buttons.size() || !buttons[i]) {
      Log::error("offers: the view has no button {} of its prompt", i);
      return;
    }
    clicks_ += buttons[i]->onClick.subscribe([self, handler] {
      if (Offers* o = self.get()) (o->*handler)();
    });
  };
  bind(rateUsButtons, 0, &Offers::OnRated);
  bind(rateUsButtons, 1, &Offers::OnRate);
  bind(rateUsButtons, 2, &Offers::OnLater);
  bind(updateButtons, 0, &Offers::OnUpdateOk);
  bind(updateButtons, 1, &Offers::OnUpdateClose);
}

void Offers::onDestroy() {
  messages_.reset();
  // A newer view may have taken the instance over, so it is cleared only while it still points
  // here.
  if (offersInstance().get() == this) offersInstance() = nullptr;
}

bool Offers::promptShown() const {
  const scene::Node* p = prompt.get();
  return p && p->activeSelf();
}

// Hides the buttons and texts of both prompts, which share one prompt node, so nothing of an
// earlier offer stays beside the new one.
void Offers::StartValues() {
  activateAll(rateUsButtons, false);
  activateAll(updateButtons, false);
  for (const auto& t : updateTextGameobjects) activate(t, false);
}

void Offers::Open(int kind, bool closeButton, bool okButton, std::deque<std::string> urls) {
  type = kind;
  if (kind == 2) {
    StartValues();
    activate(prompt, true);
    activate(offerImage, true);
    activate(rateUsPicture, false);
    activate(updatePicture, true);
    // The update texts come with the ok button: without it the prompt shows the picture and, if
    // asked for, the close button.
    if (okButton) {
      if (!updateButtons.empty() && updateButtons[0]) updateButtons[0]->node().setActive(true);
      for (const auto& t : updateTextGameobjects) activate(t, true);
    }
    if (closeButton && updateButtons.size() > 1 && updateButtons[1]) updateButtons[1]->node().setActive(true);
    return;
  }
  if (kind == 1) {
    StartValues();
    activate(prompt, true);
    activate(offerImage, true);
    activate(updatePicture, false);
    activate(rateUsPicture, true);
    activateAll(rateUsButtons, true);
    return;
  }
  if (kind != 3) return;
  for (std::string& u : urls) webViewURLs.push_back(std::move(u));
  // A page being shown stays; the new addresses wait for its message.
  if (!pageShown_) openNextPage();
}

void Offers::openNextPage() {
  sdk::StandInPageView* view = webView.get();
  if (!view) {
    Log::error("offers: the view has no page view; {} page(s) are not shown", webViewURLs.size());
    webViewURLs.clear();
    return;
  }
  const Services& s = services();
  // Without a pageHosts service the list is empty, so isOperatorPage refuses each address and the
  // loop empties the queue with nothing shown.
  const std::vector<std::string> hosts = s.pageHosts ? s.pageHosts() : std::vector<std::string>{};
  const std::string token = s.sessionToken ? s.sessionToken() : std::string();
  while (!webViewURLs.empty()) {
    const std::string next = std::move(webViewURLs.front());
    webViewURLs.pop_front();
    auto address = offerPageAddress(next, token, offerLocaleCode(LanguageManager::language()), hosts);
    // The refused address has already left the queue, so the loop tries the next. With a refused
    // address before an accepted one, the second is shown in this same call.
    if (!address) continue;
    view->url = std::move(*address);
    scene::Handle<Offers> self(this);
    // Subscribed before Load, so a message sent as soon as the page loads has its listener.
    messages_ = view->onMessage.subscribe(scene::whileAlive(self, &Offers::OnReceivedMessage));
    pageShown_ = true;
    view->Show(kWebViewDuration);
    view->Load();
    Log::info("offer shown");
    return;
  }
}

void Offers::OnReceivedMessage(const std::string& path) {
  if (!pageShown_) return;
  sdk::StandInPageView* view = webView.get();
  if (view) view->Hide(kWebViewDuration);
  // Must be false before CheckOffersLeftToShow runs, or Open would leave the waiting pages in the
  // queue.
  pageShown_ = false;
  messages_.reset();
  const Services& s = services();
  if (path == "getVip") {
    callIfSet(s.switchMenuElement, "BuyChips VIP");
  } else if (path == "getRed") {
    callIfSet(s.switchMenuElement, "BuyChips");
  } else if (path != "close") {
    Log::info("offers: the page sent \"{}\", which asks for nothing", path);
  }
  CheckOffersLeftToShow();
}

void Offers::CheckOffersLeftToShow() {
  if (!webViewURLs.empty()) Open(3, false, false, {});
}

// The prompt closes whether or not a rateUs service is set.
void Offers::answerRateUs(int state) {
  if (services().rateUs) services().rateUs(state);
  activate(prompt, false);
  activateAll(rateUsButtons, false);
}

// The state sent is not the button's index: buttons 0, 1 and 2 send 3, 1 and 2.
void Offers::OnRated() { answerRateUs(3); }
void Offers::OnRate() { answerRateUs(1); }
void Offers::OnLater() { answerRateUs(2); }

void Offers::OnUpdateOk() {
  if (services().openUpdatePage) services().openUpdatePage();
}

void Offers::OnUpdateClose() { activate(prompt, false); }

void registerOffersComponents(scene::ComponentRegistry& registry) {
  using shell::props::componentProp;
  using shell::props::nodeHandleProp;
  using O = Offers;
  // Just these two settings are registered as properties; onCreated finds the others by their
  // paths when they are unset.
  registry.add<O>("Offers")
      .prop("prompt", nodeHandleProp<O>(&O::prompt))
      .prop("webView", componentProp<O, sdk::StandInPageView>(&O::webView));
  sdk::registerPageViewComponents(registry);
}

}  // namespace tess::economy
