#pragma once
// The small widgets of the diagnostics overlay: the frame rate, the heap, the memory placeholder and
// the screen size. A widget is made from its template under the overlay's widget root when its node
// is toggled on, and destroyed when it is toggled off.

#include <string>

#include "platform/core/event.h"
#include "platform/core/task.h"
#include "platform/render/types.h"
#include "platform/scene/component.h"
#include "platform/scene/object.h"
#include "platform/scene/selectable.h"
#include "platform/scene/text.h"

namespace tess {

namespace Hexmoor::Log::Node {
class HUDNode;
}

class HUDWidget : public scene::Component {
 public:
  scene::Handle<Hexmoor::Log::Node::HUDNode> ParentNode;

  virtual void Initialize() {}
  virtual void Draw() {}
  virtual void OnDismiss() {}

  void onUpdate(float) override { Draw(); }

 protected:
  void onCreated() override { Initialize(); }
  void onDestroy() override { OnDismiss(); }
};

}  // namespace tess

namespace tess::Hexmoor::Log::Widget {

// Frames a second, averaged over every `frequency` seconds of real time.
class FpsWidget : public HUDWidget {
 public:
  float frequency = 0.5f;
  scene::Handle<scene::Text> _fpsText;

  // Green from 30 frames a second, yellow above 10, red at 10 and below.
  static render::Color ColorFor(float fps);
  static std::string TextFor(float fps);

  void Initialize() override;
  void Draw() override;
  render::Color color() const { return _color; }

 private:
  Task run();
  void show();

  float _accum = 0;
  int _frames = 0;
  render::Color _color = render::Color::white();
};

// The heap in use, in whole megabytes ("42Mb"); its body gives unused heap back to the system.
class HeapWidget : public HUDWidget {
 public:
  float frequency = 0.5f;
  scene::Handle<scene::Text> _heapText;
  scene::Handle<scene::Button> _bodyBtn;

  static std::string SizeText(std::size_t bytes);

  void Initialize() override;
  void OnDismiss() override;
  const std::string& heapSize() const { return _heapSize; }

 private:
  Task run();

  std::string _heapSize;
  Subscription bodyClick_;
};

// A placeholder that measures nothing.
class MemoryWidget : public HUDWidget {
 public:
  float frequency = 0.5f;
  scene::Handle<scene::Text> _memoryText;

  void Initialize() override;

 private:
  Task run();
  std::string _memorySize;
};

// The screen's width and height in pixels.
class ScreenInfoWidget : public HUDWidget {
 public:
  scene::Handle<scene::Text> _horizontalText;
  scene::Handle<scene::Text> _verticalText;

  void Draw() override;
};

}  // namespace tess::Hexmoor::Log::Widget
