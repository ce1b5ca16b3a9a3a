#pragma once
// The desktop's in-app page view: a stand-in of our own for a phone's web view, drawn in the window.
// A system browser cannot send a page's messages back to the app, so the view fetches the page
// itself and shows what an offer page is made of: its title, its text, each link of the message
// scheme ("<scheme>://<path>") as a button, and a close button. Scripts, pictures, styles, forms and
// other links are not shown. A press on a link button is the page's message: `onMessage(path)`; the
// close button sends "close".
//
// The page is fetched over HTTPS (no redirects, a size cap, the request's timeouts) and only while
// the view is available, which it is against the local test server alone; elsewhere Load shows
// nothing and reports the message "close" at once, so a caller's queue goes on.
//
// Main thread.

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/lifetime.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"

namespace tess::net {
class HttpClient;
}
namespace tess::scene {
class ComponentRegistry;
class CanvasGroup;
}  // namespace tess::scene

namespace tess::sdk {

struct PageLink {
  std::string path;   // the message: what follows "<scheme>://", without a query or fragment
  std::string label;  // the link's text
  bool operator==(const PageLink&) const = default;
};

struct PageContent {
  std::string title;
  std::string text;  // the body's text (headings and paragraphs), one line each
  std::vector<PageLink> links;
};

inline constexpr std::size_t kPageSizeCap = 256 * 1024;
inline constexpr std::size_t kPageLinkCap = 8;

// Reads an HTML page; nothing (logged) when it is larger than `cap`. Entities &amp; &lt; &gt;
// &quot; &#39; are decoded; script and style contents are dropped; at most kPageLinkCap links.
std::optional<PageContent> readPage(std::string_view html, std::string_view scheme, std::size_t cap = kPageSizeCap);

// Makes the view nameable in UI templates ("StandInPageView").
void registerPageViewComponents(scene::ComponentRegistry& registry);

class StandInPageView : public scene::Component {
 public:
  struct Config {
    std::function<bool()> available;      // only against the local test server
    std::function<std::string()> caFile;  // the test server's CA
    std::string scheme = "tessoffer";
    net::HttpClient* http = nullptr;      // null: the shared client
    // A link button for the list (from the view's template); null: the links are not shown.
    std::function<scene::Node*(scene::Node& parent)> makeLinkButton;
  };

  scene::Handle<scene::Text> titleText, bodyText, statusText;
  scene::Handle<scene::Button> closeButton;
  scene::NodeHandle linksRoot;

  void configure(Config config) { config_ = std::move(config); }

  // The web view's operations: the address, the load, show and hide, the page's messages.
  std::string url;
  void Load();
  void Show(float duration);
  void Hide(float duration);
  Event<std::string> onMessage;

  bool shown() const { return shown_; }
  const std::optional<PageContent>& content() const { return content_; }
  // The message of a link button, as a press on it sends it.
  void Send(const std::string& path);

 protected:
  void onCreated() override;

 private:
  void showContent();
  void clearLinks();
  scene::CanvasGroup* group();

  Config config_;
  std::optional<PageContent> content_;
  bool shown_ = false;
  int loads_ = 0;  // a newer load wins over an older one still under way
  Lifetime lifetime_;
  SubscriptionBag clicks_, linkClicks_;
};

}  // namespace tess::sdk
