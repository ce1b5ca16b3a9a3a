#pragma once
// The first scene: the start-up sound plays (unless the player switched sound off), the logo and the
// product's name fade in, then the background; when the background's fade ends (4.2 s after the
// start) the splash gives way to the language choice on the first run, or to the loader once a
// language is stored.

#include "platform/scene/component.h"
#include "platform/scene/graphic.h"
#include "platform/scene/object.h"
#include "platform/scene/sound/audio_source.h"
#include "platform/tween/tween.h"

namespace tess {

class SplashScene : public scene::Component {
 public:
  scene::Handle<scene::Graphic> splashImage;
  scene::Handle<scene::Graphic> textImage;
  scene::Handle<scene::Graphic> backgroundImage;
  scene::Handle<scene::AudioSource> soundSource;

  // Loads the next scene of the chain in place of the splash.
  void AnimationComplete();

 protected:
  void onStart() override;
};

}  // namespace tess
