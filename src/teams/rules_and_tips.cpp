/*
 * Walks the player through the tips one at a time and opens the whole list at the end. onCreated
 * looks up the parts and subscribes the button and shield, then Initialize collects the tips and
 * starts from the first, so it needs the content found before it. NextTip advances the index and
 * moves the highlight; on reaching the last tip it hands over to end, which Initialize also calls
 * when there is nothing to step through. From then on ended_ turns further presses away, even
 * while the closing scroll still runs.
 */
#include "teams/rules_and_tips.h"

#include <memory>

#include <fmt/format.h>

#include "platform/core/log.h"
#include "platform/scene/node.h"
#include "platform/scene/selectable.h"
#include "platform/scene/while_alive.h"
#include "shell/event_system_manager.h"
#include "shell/node_tweens.h"
#include "teams/team_game.h"

namespace tess::teams {

void RulesAndTips::onCreated() {
  scene::Node* list = node().find("List");
  _scrollRect = list ? list->getComponent<scene::ScrollRect>() : nullptr;
  _viewport = node().find("List/Viewport");
  _content = node().find("List/Viewport/Content");
  _nextContent = node().find("Next");
  if (scene::Node* n = node().find("Progress")) _tipProgressText = n->getComponent<scene::Text>();
  if (!_scrollRect || !_content || !_nextContent) Log::error("teams: the rules and tips lack their list or their next button");
  // The player cannot drag the list while stepping; end gives the scrolling back.
  if (scene::ScrollRect* s = _scrollRect.get()) s->vertical = false;
  scene::Handle<RulesAndTips> self(this);
  if (auto* b = _nextContent ? _nextContent->getComponent<scene::Button>() : nullptr) {
    _disposables += b->onClick.subscribe(scene::whileAlive(self, &RulesAndTips::NextTip));
  }
  if (scene::Node* s = node().find("Shield")) _shield = s->getComponent<TeamShield>();
  if (TeamGame* g = TeamGame::Instance()) {
    _disposables += g->ShieldIcons().subscribe([self](const std::optional<std::vector<std::int32_t>>& ids) {
      RulesAndTips* r = self.get();
      // No ids yet: the shield stays as it is.
      if (!r || !ids) return;
      if (TeamShield* s = r->_shield.get()) s->SetLogo(*ids);
    });
    _disposables += g->TeamNameChange.subscribe([self](const std::string& name) {
      RulesAndTips* r = self.get();
      if (!r) return;
      if (TeamShield* s = r->_shield.get()) s->SetTeamName(name);
    });
  }
}

void RulesAndTips::onDestroy() { _disposables.clear(); }

void RulesAndTips::Initialize() {
  _tips.clear();
  if (scene::Node* content = _content.get()) {
    for (scene::Node* child : content->children()) {
      if (auto* g = child->getComponent<scene::CanvasGroup>()) _tips.emplace_back(g);
    }
  }
  _tipIndex = 0;
  ended_ = false;
  for (std::size_t i = 0; i < _tips.size(); ++i) {
    if (scene::CanvasGroup* g = _tips[i].get()) g->setAlpha(i == 0 ? 1.f : 0.5f);
  }
  if (scene::Text* t = _tipProgressText.get()) t->setText(fmt::format("1 of {}", _tips.size()));
  // A single tip is the last one at once.
  if (_tips.size() <= 1) end(false);
}

void RulesAndTips::NextTip() {
  const int count = static_cast<int>(_tips.size());
  const int k = _tipIndex;
  // Also holds back presses during the closing scroll, when the button is still shown.
  if (ended_ || k + 1 >= count) return;
  if (scene::CanvasGroup* g = _tips[static_cast<std::size_t>(k)].get()) shell::fadeGroup(g, 0.5f, kFadeSeconds);
  if (scene::CanvasGroup* g = _tips[static_cast<std::size_t>(k + 1)].get()) shell::fadeGroup(g, 1.f, kFadeSeconds);
  _tipIndex = k + 1;
  if (scene::Text* t = _tipProgressText.get()) t->setText(fmt::format("{} of {}", k + 2, count));
  if (k + 2 == count) {
    end(true);
    return;
  }
  // The first step moves only the highlight. With 4 tips, step one shows "2 of 4" unscrolled, step
  // two shows "3 of 4" and scrolls to 214, and step three ends at the bottom.
  if (k == 0) return;
  // Shared with the completion callback, so the block outlasts this call and is released when the
  // scroll is done.
  auto block = std::make_shared<InputBlock>();
  if (EventSystemManager* input = EventSystemManager::Instance()) *block = input->Block();
  shell::moveAnchoredY(_content.get(), kStep * static_cast<float>(k), kScrollSeconds).onComplete([block] { block->release(); });
}

void RulesAndTips::end(bool scroll) {
  ended_ = true;
  auto finish = [self = scene::Handle<RulesAndTips>(this)] {
    RulesAndTips* r = self.get();
    if (!r) return;
    if (scene::ScrollRect* s = r->_scrollRect.get()) s->vertical = true;
    for (const auto& tip : r->_tips) {
      if (scene::CanvasGroup* g = tip.get()) shell::fadeGroup(g, 1.f, kFadeSeconds);
    }
    if (scene::Node* next = r->_nextContent.get()) next->setActive(false);
    r->OnTipsEnded.raise();
  };
  scene::Node* content = _content.get();
  scene::Node* viewport = _viewport.get();
  // Without a scroll, OnTipsEnded is raised before this returns, so a listener must subscribe
  // before Initialize to hear it for a single tip.
  if (!scroll || !content || !viewport) {
    finish();
    return;
  }
  auto block = std::make_shared<InputBlock>();
  if (EventSystemManager* input = EventSystemManager::Instance()) *block = input->Block();
  // Content of 1000 in a viewport of 600 scrolls to 400; content shorter than the viewport stays
  // at 0.
  const float bottom = std::max(0.f, content->transform().rect().h - viewport->transform().rect().h);
  shell::moveAnchoredY(content, bottom, kScrollSeconds).onComplete([block, finish] {
    finish();
    block->release();
  });
}

std::string RulesAndTips::progressText() const {
  const scene::Text* t = _tipProgressText.get();
  return t ? t->text() : std::string();
}

bool RulesAndTips::nextShown() const {
  const scene::Node* n = _nextContent.get();
  return n && n->activeSelf();
}

bool RulesAndTips::freeScrolling() const {
  const scene::ScrollRect* s = _scrollRect.get();
  return s && s->vertical;
}

}  // namespace tess::teams
