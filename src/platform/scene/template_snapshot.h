#pragma once
// Renders one UI template headless (the developer tool behind
// `tessarine --headless --template NAME --screenshot out.png`, the template tests, and the reference
// picture a test of the real window compares with).

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/render/types.h"

namespace tess::scene {

// The templates folder: $TESSARINE_ASSETS/ui when set, else assets/ui of the source tree.
std::filesystem::path defaultTemplateRoot();

// One template built on a fresh canvas (its own, or a 1920 x 1080 match-height one when it has
// none) in a world of its own, after one frame of hooks and layout, drawn with the software renderer
// at width x height.
class TemplateSnapshot {
 public:
  // ok() is false (logged) when the template is broken or the target cannot be made.
  TemplateSnapshot(std::string_view templateName, int width, int height,
                   const std::filesystem::path& templateRoot = defaultTemplateRoot());
  ~TemplateSnapshot();
  TemplateSnapshot(const TemplateSnapshot&) = delete;
  TemplateSnapshot& operator=(const TemplateSnapshot&) = delete;

  bool ok() const { return static_cast<bool>(state_); }
  // The drawn picture; nullopt when !ok() or the pixels cannot be read.
  std::optional<render::Bitmap> pixels() const;
  // Where the node at `path` below the template's root ("Choices/English") is on the screen, in
  // pixels; nullopt when there is no such node.
  std::optional<render::Rect> screenRect(std::string_view path) const;

  struct State;

 private:
  std::unique_ptr<State> state_;
};

// Writes the snapshot as a PNG. False (logged) when the template is broken or the picture cannot be
// made.
bool renderTemplateToPng(std::string_view templateName, const std::string& path, int width, int height,
                         const std::filesystem::path& templateRoot = defaultTemplateRoot());

}  // namespace tess::scene
