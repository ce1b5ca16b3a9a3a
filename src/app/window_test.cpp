// The client in a real window on a virtual X display, against the test game server: the first run's
// language screen shows what the headless rendering of its template shows, a real pointer click on
// a language button (through X, as a person's) stores the choice and the next scene follows.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/template_names.h"
#include "platform/render/image_io.h"
#include "platform/scene/action_registry.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template_snapshot.h"
#include "testing/child_process.h"
#include "testing/devserver.h"
#include "testing/virtual_display.h"

namespace tess::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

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

PictureDifference compare(const testing::WindowPixels& window, const render::Bitmap& reference) {
  if (window.width != reference.width() || window.height != reference.height()) return {};
  const std::uint8_t* a = window.rgba.data();
  const std::uint8_t* b = reference.data();
  const std::size_t pixels = static_cast<std::size_t>(window.width) * window.height;
  double sum = 0;
  std::size_t differing = 0;
  for (std::size_t i = 0; i < pixels; ++i, a += 4, b += 4) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) {
      const int d = std::abs(a[c] - b[c]);
      sum += d;
      worst = std::max(worst, d);
    }
    if (worst > 48) ++differing;
  }
  return {sum / (pixels * 3.0), static_cast<double>(differing) / pixels};
}

render::Bitmap toBitmap(const testing::WindowPixels& p) { return render::Bitmap(p.width, p.height, p.rgba); }

class TempDir {
 public:
  TempDir() {
    std::string pattern = (fs::temp_directory_path() / "tessarine-window-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
    path_ = pattern;
  }
  ~TempDir() {
    if (keep_) return;
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }
  // Leaves the folder for the reader of a failure (its captures and the client's log are there).
  void keep() { keep_ = true; }

 private:
  fs::path path_;
  bool keep_ = false;
};

struct WindowTest : ::testing::Test {
  WindowTest() { registerTemplateNames(scene::ComponentRegistry::global(), scene::ActionRegistry::global()); }
  ~WindowTest() override {
    if (HasFailure()) {
      dir.keep();
      std::fprintf(stderr, "window test: captures and the client's log are in %s\n", dir.path().c_str());
    }
  }

  // The shipped server list with the local environment (2) pointed at the test server.
  fs::path writeConfiguration() const {
    const fs::path config = dir.path() / "config";
    fs::create_directories(config);
    std::ifstream in(fs::path(TESSARINE_SOURCE_DIR) / "assets" / "config" / "servers.json");
    nlohmann::json servers = nlohmann::json::parse(in);
    servers["environments"]["Local"] = {{"host", fmt::format("127.0.0.1:{}", server.port())}, {"caFile", server.caFile()}};
    std::ofstream(config / "servers.json") << servers.dump(2);
    return config;
  }

  // Captures the window until it shows `reference` (within a small tolerance) or `timeout` passes;
  // the last difference either way. Each capture that does not match is kept as <name>.png.
  PictureDifference waitForPicture(unsigned long window, const render::Bitmap& reference, const std::string& name,
                                   std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    PictureDifference last;
    std::optional<testing::WindowPixels> lastPixels;
    do {
      std::string error;
      if (auto pixels = display.capture(window, &error)) {
        last = compare(*pixels, reference);
        if (last.within(kMeanTolerance, kShareTolerance)) return last;
        lastPixels = std::move(pixels);
      } else {
        ADD_FAILURE() << "cannot capture the window: " << error;
        return last;
      }
      std::this_thread::sleep_for(200ms);
    } while (Clock::now() < deadline);
    if (lastPixels) render::savePng(toBitmap(*lastPixels), (dir.path() / (name + ".png")).string());
    render::savePng(reference, (dir.path() / (name + "-expected.png")).string());
    return last;
  }

  static constexpr double kMeanTolerance = 1.0;
  static constexpr double kShareTolerance = 0.0025;

  TempDir dir;
  testing::VirtualDisplay display{kWidth, kHeight};
  testing::DevServer server;
};

TEST_F(WindowTest, FirstRunLanguageChosenByARealClickIsStoredAndTheNextSceneShows) {
  scene::TemplateSnapshot language("scenes/language", kWidth, kHeight);
  scene::TemplateSnapshot main("scenes/main", kWidth, kHeight);
  ASSERT_TRUE(language.ok() && main.ok());
  const auto languagePicture = language.pixels();
  const auto mainPicture = main.pixels();
  const auto english = language.screenRect("Choices/English");
  ASSERT_TRUE(languagePicture && mainPicture && english);

  const fs::path config = writeConfiguration();
  testing::ChildProcess client({TESSARINE_CLIENT, "--config", config.string(), "--server-env", "2"},
                               {{"DISPLAY", display.name()},
                                // scripts/test makes every test draw nowhere; this one needs the display.
                                {"SDL_VIDEODRIVER", "x11"},
                                {"SDL_AUDIODRIVER", "dummy"},
                                {"XDG_STATE_HOME", (dir.path() / "state").string()},
                                {"XDG_CONFIG_HOME", (dir.path() / "home").string()}});
  const auto window = display.waitForWindow(client.pid(), 20s);
  ASSERT_TRUE(window) << "the client showed no window on " << display.name()
                      << (client.exitStatus() ? " (it ended)" : " (it still runs)");

  // After the splash, the language screen as its template draws it.
  const PictureDifference shown = waitForPicture(*window, *languagePicture, "language", 40s);
  EXPECT_TRUE(shown.within(kMeanTolerance, kShareTolerance)) << "the language screen: " << shown.text();
  std::printf("language screen against its headless rendering: %s\n", shown.text().c_str());

  const int x = static_cast<int>(std::lround(english->x + english->w / 2));
  const int y = static_cast<int>(std::lround(english->y + english->h / 2));
  display.click(*window, x, y);

  const fs::path preferences = config / "preferences.json";
  std::string stored;
  for (const auto deadline = Clock::now() + 10s; Clock::now() < deadline; std::this_thread::sleep_for(100ms)) {
    std::ifstream in(preferences);
    const auto json = nlohmann::json::parse(in, nullptr, false);
    if (!json.is_discarded() && json.contains("language") && json["language"].is_string()) {
      stored = json["language"].get<std::string>();
      if (stored == "English") break;
    }
  }
  EXPECT_EQ(stored, "English") << "in " << preferences;

  // The screen fades out, the loader loads "Main" and goes: the empty lobby is left.
  const PictureDifference next = waitForPicture(*window, *mainPicture, "main", 30s);
  EXPECT_TRUE(next.within(kMeanTolerance, kShareTolerance)) << "the scene after the choice: " << next.text();
  EXPECT_FALSE(client.exitStatus()) << "the client ended";
}

}  // namespace
}  // namespace tess::app
