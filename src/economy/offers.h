#pragma once
// The offers view: the server's rate-us and update prompts, and its web pages one after the other in
// the in-app page view. The popup hub opens it with the offer it chose from the server's list.
//
// A web page gets the session token and the locale appended only when it is a page of the operator
// (offer_pages.h); any other address is skipped. Pages not yet shown wait in a queue that later
// replies join; each message of the page being shown closes it and opens the next.
//
// Main thread.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"

namespace tess::scene {
class ComponentRegistry;
}
namespace tess::sdk {
class StandInPageView;
}

namespace tess::economy {

class Offers : public scene::Component {
 public:
  struct Services {
    std::function<void(int state)> rateUs;           // the rate-us answer to the server
    std::function<void()> openUpdatePage;            // the application's page in the browser
    std::function<void(const std::string& element)> switchMenuElement;
    std::function<std::string()> sessionToken;
    std::function<std::vector<std::string>()> pageHosts;  // the operator's page hosts
  };
  static Services& services();
  static Offers* instance();

  static constexpr float kWebViewDuration = 0.4f;

  // ---- settings (from the template; found by their names when not set) ----
  // The prompt, which the view activates; the page view beside it shows the pages.
  scene::NodeHandle prompt;
  scene::NodeHandle offerImage, rateUsPicture, updatePicture;
  std::vector<scene::Handle<scene::Button>> rateUsButtons;  // already rated, rate now, later
  std::vector<scene::Handle<scene::Button>> updateButtons;  // update, close
  std::vector<scene::NodeHandle> updateTextGameobjects;
  scene::Handle<sdk::StandInPageView> webView;

  // ---- state ----
  std::deque<std::string> webViewURLs;
  int type = 0;

  void Open(int type, bool closeButton, bool okButton, std::deque<std::string> urls);
  void OnReceivedMessage(const std::string& path);
  void CheckOffersLeftToShow();
  void OnRated();
  void OnRate();
  void OnLater();
  void OnUpdateOk();
  void OnUpdateClose();
  void StartValues();

  bool pageShown() const { return pageShown_; }
  bool promptShown() const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  void answerRateUs(int state);
  void openNextPage();

  bool pageShown_ = false;
  Subscription messages_;
  SubscriptionBag clicks_;
};

void registerOffersComponents(scene::ComponentRegistry& registry);

}  // namespace tess::economy
