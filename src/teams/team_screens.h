#pragma once
// Where the team screens are made: a full-screen node of the scene "Main" with a canvas group (the
// team canvas). The screens come from the templates "Team/Screens/<class name>"; each is
// initialised and shown when made and destroyed when its hide animation ends. Screens whose views
// are not built yet are tracked by the controller only (logged here).
//
// SceneTeamScreens is the controller's host: it reaches the team canvas of the scene shown now.

#include <map>
#include <string>

#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "shell/views.h"
#include "teams/team_game.h"

namespace tess::teams {

class TeamScreens : public scene::Component, public TeamScreenHost {
 public:
  static constexpr const char* kTemplates = "Team/Screens/";
  static constexpr float kCanvasFadeSeconds = 0.4f;

  static TeamScreens* instance();
  // The template's class name of a screen; empty for one not built yet.
  static std::string ClassName(TeamScreen screen);

  void create(TeamScreen screen) override;
  void show(TeamScreen screen) override;
  void hide(TeamScreen screen) override;
  void destroy(TeamScreen screen) override;
  void fadeCanvas(bool open, std::function<void()> done) override;

  shell::BaseScreen* screen(TeamScreen screen) const;

 protected:
  void onCreated() override;
  void onDestroy() override;

 private:
  std::map<TeamScreen, scene::Handle<shell::BaseScreen>> screens_;
  scene::Handle<scene::CanvasGroup> group_;
};

// Forwards to the team canvas of the scene shown now; without one the screens are only tracked.
class SceneTeamScreens : public TeamScreenHost {
 public:
  void placeNotificationsLeft() override;
  void create(TeamScreen screen) override;
  void show(TeamScreen screen) override;
  void hide(TeamScreen screen) override;
  void destroy(TeamScreen screen) override;
  void fadeCanvas(bool open, std::function<void()> done) override;
};

}  // namespace tess::teams
