// One text drawn at sizes 10 to 1000 px (step 10) in a number of templates, each template its own
// text, through the headless renderer: every (template, size) pair is a new layout with its own
// rasterised runs. The counters show what stays in memory afterwards: the resident set of the
// process (after returning freed memory to the system) and the bitmap bytes the layout cache holds.
// With the cache capped by bytes both stay flat however many sizes are drawn.

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <cstdio>
#include <memory>
#include <string>

#include "platform/render/sdl_renderer.h"
#include "platform/render/text.h"

namespace {

using namespace tess::render;

double residentMegabytes() {
  malloc_trim(0);
  long pages = 0, resident = 0;
  if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

void BM_OneTextAtManySizes(benchmark::State& state) {
  const int templates = static_cast<int>(state.range(0));
  TextEngine text;
  text.init();
  auto renderer = HeadlessRenderer::create(1280, 720);
  const double before = residentMegabytes();
  double peak = before;
  for (auto _ : state) {
    for (int t = 0; t < templates; ++t) {
      TextSpec spec;
      spec.text = "Bazar " + std::to_string(100 + t);
      for (int px = 10; px <= 1000; px += 10) {
        spec.size = static_cast<float>(px);
        renderer->beginFrame(Color::black());
        renderer->drawText({text.layout(spec), {0, 0, 1280, 720}, Affine2D::identity(), Color::white()});
        renderer->endFrame();
      }
      peak = std::max(peak, residentMegabytes());
    }
  }
  state.counters["layouts_drawn"] = templates * 100.0;
  state.counters["cached_layouts"] = static_cast<double>(text.cachedLayouts());
  state.counters["cached_bitmap_MB"] = static_cast<double>(text.cachedBitmapBytes()) / (1024.0 * 1024.0);
  state.counters["open_font_sizes"] = static_cast<double>(text.openFontSizes());
  state.counters["rss_growth_MB"] = residentMegabytes() - before;
  state.counters["peak_rss_growth_MB"] = peak - before;
}
BENCHMARK(BM_OneTextAtManySizes)->Arg(1)->Arg(3)->Arg(10)->Arg(30)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
