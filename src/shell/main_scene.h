#pragma once
// The behaviours that sit in the scene "Main": the black cover that fades away to uncover the
// lobby, the lobby canvas that the rest of the client reaches by the "MainCamera" tag, and the scene
// switcher that buttons of templates call.

#include "platform/scene/canvas.h"
#include "platform/scene/component.h"
#include "platform/scene/graphic.h"
#include "platform/scene/object.h"

namespace tess {

class MainScene : public scene::Component {
 public:
  // Full-screen cover: opaque black when created, faded out over 0.5 s when started.
  scene::Handle<scene::Graphic> blackImage;

 protected:
  void onCreated() override;
  void onStart() override;
};

class MainCanvas : public scene::Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  // The lobby's canvas. Screen positions of touches are converted through it, so it carries the
  // tag the client looks the main camera up by.
  scene::Handle<scene::Canvas> canvas;

 protected:
  void onCreated() override;
};

class Navigator : public scene::Component {
 public:
  // Loads the scene with that build index in place of every open scene.
  void NavigateTo(int level);
};

}  // namespace tess
