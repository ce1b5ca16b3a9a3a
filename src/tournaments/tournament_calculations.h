#pragma once
// The dashboard's point-calculations popup: how many tournament points each kind of event at the
// table is worth, one row per entry of the store's point table, in the server's order. Each opening
// builds the rows from the table as it is then; each closing destroys them. Without a table the
// popup opens empty.
//
// Main thread only.

#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/scene/canvas.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"
#include "shell/views.h"
#include "tournaments/durations.h"
#include "tournaments/tournament_store.h"

namespace tess::tournaments {

class TournamentCalculationsItem : public scene::Component {
 public:
  struct DataContainer {
    int position = 0;  // from 1
    std::string text;
    std::string points;
  };
  void Initialize(const DataContainer& data);
  std::string titleText() const;
  std::string pointsText() const;

 protected:
  void onCreated() override;

 private:
  scene::Handle<scene::Text> title_, points_;
};

class TournamentCalculationsPopup : public shell::BaseView {
 public:
  static constexpr const char* kRowTemplate = "Tournament/CalculationRow";
  static constexpr float kFadeSeconds = durations::kScreenFade;

  void Initialize(const TournamentStore& store = TournamentStore::current());
  void CloseButtonListener() { Hide(); }
  const std::vector<scene::Handle<TournamentCalculationsItem>>& items() const { return _items; }

 protected:
  void onCreated() override;
  Task show(shell::Action beforeShow, shell::Action afterShow) override;
  Task hide(shell::Action beforeHide, shell::Action afterHide) override;

 private:
  void clearRows();

  scene::Handle<scene::CanvasGroup> group_;
  scene::NodeHandle grid_;
  std::vector<scene::Handle<TournamentCalculationsItem>> _items;
  SubscriptionBag clicks_;
};

}  // namespace tess::tournaments
