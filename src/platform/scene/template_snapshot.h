#pragma once
// Renders one UI template headless into a PNG (the developer tool behind
// `tessarine --headless --template NAME --screenshot out.png`, and the template tests).

#include <filesystem>
#include <string>
#include <string_view>

namespace tess::scene {

// The templates folder: $TESSARINE_ASSETS/ui when set, else assets/ui of the source tree.
std::filesystem::path defaultTemplateRoot();

// Builds the template on a fresh 1920 x 1080 (match height) canvas, runs one frame of hooks and
// layout, draws it with the software renderer at width x height and writes `path`. False (logged)
// when the template is broken or the picture cannot be made.
bool renderTemplateToPng(std::string_view templateName, const std::string& path, int width, int height,
                         const std::filesystem::path& templateRoot = defaultTemplateRoot());

}  // namespace tess::scene
