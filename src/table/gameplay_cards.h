#pragma once
// The switch of the whole card layer (`GameplayCards`): the lobby shows it when it enters a table
// and hides it when it returns to the menu.

#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"

namespace tess::table {

class GameplayCards : public scene::Component {
 public:
  // The layer enabled last (nullptr when none is alive).
  static GameplayCards* instance();

  scene::Handle<scene::CanvasGroup> _canvasGroup;

  // Alpha 1 or 0, and the layer's touches on or off.
  void SetCanvasVisible(bool visible);

 protected:
  void onEnable() override;
  void onDisable() override;
};

}  // namespace tess::table
