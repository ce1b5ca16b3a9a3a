/*
 * Keeps a map from screen kind to the view made for it, under one canvas node that fades as a
 * whole. The controller talks to SceneTeamScreens, which looks the host up through g_host on each
 * call and so holds no pointer into a scene. Creating a screen goes from class name to template,
 * then to the map, Initialize and Show. Destroying runs the other way: the screen leaves the map
 * at once and its node goes after the hide animation.
 */
#include "teams/team_screens.h"

#include "platform/core/log.h"
#include "platform/core/optional_call.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"
#include "shell/node_tweens.h"
#include "teams/team_notifications.h"

namespace tess::teams {

namespace {
scene::Handle<TeamScreens> g_host;
}  // namespace

TeamScreens* TeamScreens::instance() { return g_host.get(); }

std::string TeamScreens::ClassName(TeamScreen screen) {
  switch (screen) {
    case TeamScreen::Intro: return "TeamIntroScreen";
    case TeamScreen::Dashboard: return "TeamDashboardScreen";
    case TeamScreen::Congrats: return "CongratsScreen";
    case TeamScreen::Search: return "TeamSearchScreen";
    case TeamScreen::Creation: return "TeamCreation";
    case TeamScreen::TeamInfo: return "TeamInfoScreen";
    // create() takes the empty name as its sign to log and stop before a template is looked up.
    default: return {};
  }
}

void TeamScreens::onCreated() {
  g_host = scene::Handle<TeamScreens>(this);
  group_ = node().getComponent<scene::CanvasGroup>();
  if (!group_) group_ = node().addComponent<scene::CanvasGroup>();
  // The canvas starts unseen and lets input through; nothing made under it shows until
  // fadeCanvas(true) has run.
  group_->setAlpha(0.f);
  group_->setBlocksRaycasts(false);
}

void TeamScreens::onDestroy() {
  // Another host may have registered itself in the meantime; its entry must survive the end of
  // this one.
  if (g_host.get() == this) g_host = {};
}

void TeamScreens::create(TeamScreen which) {
  // A screen still alive is shown again, without a second node or a second Initialize.
  if (screen(which)) {
    show(which);
    return;
  }
  const std::string name = ClassName(which);
  if (name.empty()) {
    Log::warning("teams: screen {} has no view yet", static_cast<int>(which));
    return;
  }
  scene::World* world = node().world();
  scene::Node* made = world ? scene::instantiate(*world, std::string(kTemplates) + name, &node()) : nullptr;
  auto* view = made ? made->getComponent<shell::BaseScreen>() : nullptr;
  if (!view) {
    Log::error("teams: the template {}{} gave no screen", kTemplates, name);
    // A template without a BaseScreen would otherwise leave its node on the canvas with nothing
    // tracking it.
    if (made) made->destroy();
    return;
  }
  // Stored before Initialize and Show, so code they call already finds the view through screen().
  screens_[which] = scene::Handle<shell::BaseScreen>(view);
  view->Initialize(nullptr);
  view->Show();
}

void TeamScreens::show(TeamScreen which) {
  if (shell::BaseScreen* s = screen(which)) s->Show();
}

void TeamScreens::hide(TeamScreen which) {
  if (shell::BaseScreen* s = screen(which)) s->Hide();
}

void TeamScreens::destroy(TeamScreen which) {
  shell::BaseScreen* s = screen(which);
  // Taken out before the animation: a create() during the fade then makes a fresh view and does
  // not show one about to be destroyed.
  screens_.erase(which);
  if (!s) return;
  // The node may be gone before the animation ends, so the callback holds a handle and asks again.
  scene::NodeHandle made(&s->node());
  s->Hide({}, [made] {
    if (scene::Node* n = made.get()) n->destroy();
  });
}

void TeamScreens::fadeCanvas(bool open, std::function<void()> done) {
  scene::CanvasGroup* group = group_.get();
  if (!group) {
    // The caller's next step hangs on done, so it runs even when there is nothing to fade.
    callIfSet(done);
    return;
  }
  // The fade runs on the canvas node (shell::fadeGroup): a new one replaces a fade under way.
  tween::killTarget(group->node().lifetimeToken());
  // Closing frees the input below at the start of the fade; opening blocks it when the fade is
  // complete.
  if (!open) group->setBlocksRaycasts(false);
  scene::Handle<scene::CanvasGroup> g(group);
  shell::fadeGroup(group, open ? 1.f : 0.f, kCanvasFadeSeconds).onComplete([g, open, done = std::move(done)] {
    if (open) {
      if (scene::CanvasGroup* c = g.get()) c->setBlocksRaycasts(true);
    }
    callIfSet(done);
  });
}

shell::BaseScreen* TeamScreens::screen(TeamScreen which) const {
  auto it = screens_.find(which);
  // Null covers both a screen not in the map and one whose view has since been destroyed.
  return it == screens_.end() ? nullptr : it->second.get();
}

void SceneTeamScreens::placeNotificationsLeft() {
  if (TeamNotifications* n = TeamNotifications::Instance()) n->SetPanelOrientation(TeamNotifications::Orientation::Left);
}

void SceneTeamScreens::create(TeamScreen screen) {
  if (TeamScreens* host = TeamScreens::instance()) {
    host->create(screen);
  } else {
    Log::error("teams: there is no team canvas for screen {}", static_cast<int>(screen));
  }
}

void SceneTeamScreens::show(TeamScreen screen) {
  if (TeamScreens* host = TeamScreens::instance()) host->show(screen);
}

void SceneTeamScreens::hide(TeamScreen screen) {
  if (TeamScreens* host = TeamScreens::instance()) host->hide(screen);
}

void SceneTeamScreens::destroy(TeamScreen screen) {
  if (TeamScreens* host = TeamScreens::instance()) host->destroy(screen);
}

void SceneTeamScreens::fadeCanvas(bool open, std::function<void()> done) {
  if (TeamScreens* host = TeamScreens::instance()) {
    host->fadeCanvas(open, std::move(done));
  } else if (done) {
    // Without a canvas the caller still goes on, as it does in TeamScreens::fadeCanvas without a
    // group.
    done();
  }
}

}  // namespace tess::teams
