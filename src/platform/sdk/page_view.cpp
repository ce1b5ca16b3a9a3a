#include "platform/sdk/page_view.h"

#include <algorithm>
#include <cctype>

#include "platform/core/log.h"
#include "platform/core/task.h"
#include "platform/net/http_client.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "platform/tween/tween.h"

namespace tess::sdk {
namespace {

constexpr std::string_view kLinkTemplate = "sdk/PageLink";

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

std::string decodeEntities(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> kEntities[] = {
      {"&amp;", "&"}, {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&#39;", "'"}, {"&nbsp;", " "}};
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (auto [entity, value] : kEntities) {
        if (text.substr(i, entity.size()) == entity) {
          out += value;
          i += entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// Runs of white space as one space, without spaces at either end.
std::string collapse(std::string_view text) {
  std::string out;
  bool space = false;
  for (char c : text) {
    if (std::isspace(static_cast<unsigned char>(c))) {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

// The value of attribute `name` in a tag's attribute text; empty when absent.
std::string attribute(std::string_view attrs, std::string_view name) {
  const std::string low = lower(attrs);
  std::size_t at = 0;
  while ((at = low.find(name, at)) != std::string::npos) {
    const bool startsWord = at == 0 || std::isspace(static_cast<unsigned char>(low[at - 1]));
    std::size_t i = at + name.size();
    while (i < low.size() && std::isspace(static_cast<unsigned char>(low[i]))) ++i;
    if (!startsWord || i >= low.size() || low[i] != '=') {
      at += name.size();
      continue;
    }
    ++i;
    while (i < low.size() && std::isspace(static_cast<unsigned char>(low[i]))) ++i;
    if (i >= attrs.size()) return {};
    if (attrs[i] == '"' || attrs[i] == '\'') {
      const char quote = attrs[i];
      const std::size_t end = attrs.find(quote, i + 1);
      return std::string(attrs.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1));
    }
    std::size_t end = i;
    while (end < attrs.size() && !std::isspace(static_cast<unsigned char>(attrs[end]))) ++end;
    return std::string(attrs.substr(i, end - i));
  }
  return {};
}

// The message of an address of the scheme: its path without a query, fragment or trailing "/".
std::optional<std::string> messageOf(std::string_view href, std::string_view scheme) {
  const std::string head = lower(scheme) + "://";
  if (href.size() < head.size() || lower(href.substr(0, head.size())) != head) return std::nullopt;
  std::string_view rest = href.substr(head.size());
  rest = rest.substr(0, rest.find_first_of("?#"));
  while (!rest.empty() && rest.back() == '/') rest.remove_suffix(1);
  if (rest.empty()) return std::nullopt;
  return std::string(rest);
}

}  // namespace

std::optional<PageContent> readPage(std::string_view html, std::string_view scheme, std::size_t cap) {
  if (html.size() > cap) {
    Log::error("page view: the page has {} bytes, more than the {} it may have", html.size(), cap);
    return std::nullopt;
  }
  PageContent page;
  std::string title, line, label;
  std::vector<std::string> lines;
  std::optional<std::string> link;  // inside a message link: its path
  bool inTitle = false;
  std::string skipUntil;  // "</script" or "</style" while inside one
  auto endLine = [&] {
    std::string text = collapse(decodeEntities(line));
    if (!text.empty()) lines.push_back(std::move(text));
    line.clear();
  };
  std::size_t i = 0;
  while (i < html.size()) {
    if (!skipUntil.empty()) {
      const std::size_t end = lower(html.substr(i)).find(skipUntil);
      if (end == std::string::npos) break;
      i += end;
      skipUntil.clear();
      continue;
    }
    if (html[i] != '<') {
      const std::size_t next = std::min(html.find('<', i), html.size());
      const std::string_view text = html.substr(i, next - i);
      if (inTitle) title += text;
      else if (link) label += text;
      else line += text;
      i = next;
      continue;
    }
    if (html.substr(i, 4) == "<!--") {
      const std::size_t end = html.find("-->", i + 4);
      i = end == std::string_view::npos ? html.size() : end + 3;
      continue;
    }
    const std::size_t close = html.find('>', i);
    if (close == std::string_view::npos) break;
    std::string_view tag = html.substr(i + 1, close - i - 1);
    i = close + 1;
    const bool closing = !tag.empty() && tag.front() == '/';
    if (closing) tag.remove_prefix(1);
    std::size_t nameEnd = 0;
    while (nameEnd < tag.size() && std::isalnum(static_cast<unsigned char>(tag[nameEnd]))) ++nameEnd;
    const std::string name = lower(tag.substr(0, nameEnd));
    const std::string_view attrs = tag.substr(nameEnd);
    if (name == "script" || name == "style") {
      if (!closing) skipUntil = "</" + name;
    } else if (name == "title") {
      inTitle = !closing;
    } else if (name == "a") {
      if (!closing) {
        endLine();
        link = messageOf(attribute(attrs, "href"), scheme);
        label.clear();
      } else if (link) {
        std::string text = collapse(decodeEntities(label));
        if (page.links.size() < kPageLinkCap) {
          page.links.push_back({*link, text.empty() ? *link : std::move(text)});
        } else {
          Log::warning("page view: a link past the first {} is not shown", kPageLinkCap);
        }
        link.reset();
      }
    } else if (name == "p" || name == "br" || name == "div" || name == "li" || name == "tr" ||
               (name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6')) {
      endLine();
    }
  }
  endLine();
  page.title = collapse(decodeEntities(title));
  // A heading that repeats the title is the title.
  if (!lines.empty() && lines.front() == page.title) lines.erase(lines.begin());
  for (std::size_t n = 0; n < lines.size(); ++n) page.text += (n ? "\n" : "") + lines[n];
  return page;
}

void StandInPageView::onCreated() {
  auto find = [this](std::string_view path) -> scene::Node* {
    scene::Node* n = node().find(path);
    if (!n) Log::error("page view: the template has no {}", path);
    return n;
  };
  if (!titleText) titleText = find("Panel/Title") ? node().find("Panel/Title")->getComponent<scene::Text>() : nullptr;
  if (!bodyText) bodyText = find("Panel/Body") ? node().find("Panel/Body")->getComponent<scene::Text>() : nullptr;
  if (!statusText) statusText = find("Panel/Status") ? node().find("Panel/Status")->getComponent<scene::Text>() : nullptr;
  if (!closeButton) closeButton = find("Panel/Close") ? node().find("Panel/Close")->getComponent<scene::Button>() : nullptr;
  if (!linksRoot) linksRoot = find("Panel/Links");
  scene::Handle<StandInPageView> self(this);
  if (scene::Button* b = closeButton.get())
    clicks_ += b->onClick.subscribe([self] {
      if (StandInPageView* v = self.get()) v->Send("close");
    });
}

scene::CanvasGroup* StandInPageView::group() {
  scene::CanvasGroup* g = node().getComponent<scene::CanvasGroup>();
  return g ? g : node().addComponent<scene::CanvasGroup>();
}

void StandInPageView::Send(const std::string& path) {
  Log::info("page view: the page sent \"{}\"", path);
  onMessage.raise(path);
}

void StandInPageView::clearLinks() {
  linkClicks_.clear();
  if (scene::Node* root = linksRoot.get())
    for (scene::Node* child : root->children()) child->destroy();
}

void StandInPageView::Load() {
  const int load = ++loads_;
  content_.reset();
  clearLinks();
  if (scene::Text* t = titleText.get()) t->setText("");
  if (scene::Text* t = bodyText.get()) t->setText("");
  if (scene::Text* t = statusText.get()) t->setText("…");
  if (!config_.available || !config_.available()) {
    Log::warning("page view: no page view against this server; the page is not shown");
    startTask([](scene::Handle<StandInPageView> self) -> Task {
      co_await NextFrame{};
      if (StandInPageView* v = self.get()) v->Send("close");
    }(scene::Handle<StandInPageView>(this)));
    return;
  }
  net::HttpRequest request;
  request.url = url;
  request.caFile = config_.caFile ? config_.caFile() : std::string();
  request.maxBodyBytes = kPageSizeCap;
  net::HttpClient& http = config_.http ? *config_.http : net::HttpClient::shared();
  scene::Handle<StandInPageView> self(this);
  http.send(std::move(request), [self, load, alive = lifetime_.token()](net::HttpResponse response) {
    StandInPageView* v = alive.expired() ? nullptr : self.get();
    if (!v || v->loads_ != load) return;
    if (response.failure != net::HttpFailure::None || response.status != 200) {
      // A redirect is not followed: the page must be where the offer said.
      Log::error("page view: the page did not load (status {}, {})", response.status, toString(response.failure));
      if (scene::Text* t = v->statusText.get()) t->setText("×");
      return;
    }
    v->content_ = readPage(response.body, v->config_.scheme);
    v->showContent();
  });
}

void StandInPageView::showContent() {
  if (scene::Text* t = statusText.get()) t->setText(content_ ? "" : "×");
  if (!content_) return;
  if (scene::Text* t = titleText.get()) t->setText(content_->title);
  if (scene::Text* t = bodyText.get()) t->setText(content_->text);
  scene::Node* root = linksRoot.get();
  scene::World* world = root ? root->world() : nullptr;
  if (!root || !world) return;
  scene::Handle<StandInPageView> self(this);
  for (const PageLink& link : content_->links) {
    scene::Node* made = config_.makeLinkButton ? config_.makeLinkButton(*root) : scene::instantiate(*world, kLinkTemplate, root);
    if (!made) {
      Log::error("page view: the link button cannot be made");
      return;
    }
    if (scene::Node* l = made->find("Label"))
      if (auto* text = l->getComponent<scene::Text>()) text->setText(link.label);
    if (auto* button = made->getComponent<scene::Button>())
      linkClicks_ += button->onClick.subscribe([self, path = link.path] {
        if (StandInPageView* v = self.get()) v->Send(path);
      });
  }
}

void StandInPageView::Show(float duration) {
  shown_ = true;
  node().setActive(true);
  scene::CanvasGroup* g = group();
  g->setBlocksRaycasts(true);
  g->setAlpha(0.f);
  scene::Handle<scene::CanvasGroup> h(g);
  tween::to<float>(
      g->lifetimeToken(), [h] { return h ? h->alpha() : 0.f; },
      [h](float a) {
        if (auto* c = h.get()) c->setAlpha(a);
      },
      1.f, duration);
}

void StandInPageView::Hide(float duration) {
  shown_ = false;
  ++loads_;
  scene::CanvasGroup* g = group();
  g->setBlocksRaycasts(false);
  scene::Handle<scene::CanvasGroup> h(g);
  scene::Handle<StandInPageView> self(this);
  tween::to<float>(
      g->lifetimeToken(), [h] { return h ? h->alpha() : 0.f; },
      [h](float a) {
        if (auto* c = h.get()) c->setAlpha(a);
      },
      0.f, duration)
      .onComplete([self] {
        if (StandInPageView* v = self.get(); v && !v->shown_) v->node().setActive(false);
      });
}

void registerPageViewComponents(scene::ComponentRegistry& registry) { registry.add<StandInPageView>("StandInPageView"); }

}  // namespace tess::sdk
