#pragma once
// Comparing what a real window shows with a picture the same templates draw headless, for the tests
// of the real window.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "platform/image/image_io.h"
#include "platform/render/types.h"
#include "testing/virtual_display.h"

namespace tess::app {

// How far a window's picture is from a reference: the mean difference of a channel (0..255) and the
// share of pixels where some channel differs by more than 48.
struct PictureDifference {
  double meanChannel = 255;
  double differingPixels = 1;
  bool within(double mean, double share) const { return meanChannel <= mean && differingPixels <= share; }
  std::string text() const {
    return fmt::format("mean channel difference {:.3f}, pixels differing {:.3f}%", meanChannel, differingPixels * 100);
  }
};

// Over the whole picture, or over `area` (pixels) of both.
inline PictureDifference compare(const testing::WindowPixels& window, const render::Bitmap& reference,
                                 std::optional<render::Rect> area = std::nullopt) {
  if (window.width != reference.width() || window.height != reference.height()) return {};
  const int x0 = area ? std::max(0, static_cast<int>(area->x)) : 0;
  const int y0 = area ? std::max(0, static_cast<int>(area->y)) : 0;
  const int x1 = area ? std::min(window.width, static_cast<int>(area->x + area->w)) : window.width;
  const int y1 = area ? std::min(window.height, static_cast<int>(area->y + area->h)) : window.height;
  double sum = 0;
  std::size_t differing = 0, pixels = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      const std::size_t at = (static_cast<std::size_t>(y) * window.width + x) * 4;
      const std::uint8_t* a = window.rgba.data() + at;
      const std::uint8_t* b = reference.data() + at;
      int worst = 0;
      for (int c = 0; c < 3; ++c) {
        const int d = std::abs(a[c] - b[c]);
        sum += d;
        worst = std::max(worst, d);
      }
      if (worst > 48) ++differing;
      ++pixels;
    }
  }
  if (pixels == 0) return {};
  return {sum / (pixels * 3.0), static_cast<double>(differing) / pixels};
}

inline render::Bitmap toBitmap(const testing::WindowPixels& p) { return render::Bitmap(p.width, p.height, p.rgba); }

}  // namespace tess::app
