// The client in a real window on a virtual X display, against the test game server: the first run's
// language screen shows what the headless rendering of its template shows, a real pointer click on
// a language button (through X, as a person's) stores the choice and the next scene follows.
#include <gtest/gtest.h>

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
#include "app/window_pictures.h"
#include "localisation/language.h"
#include "platform/image/image_io.h"
#include "platform/scene/action_registry.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/template_snapshot.h"
#include "testing/child_process.h"
#include "testing/devserver.h"
#include "testing/virtual_display.h"
#include "testing/windowed_client.h"

namespace tess::app {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280;
constexpr int kHeight = 720;

struct WindowTest : ::testing::Test {
  WindowTest() { registerTemplateNames(scene::ComponentRegistry::global(), scene::ActionRegistry::global()); }

  // Captures the window until it shows `reference` (within a small tolerance) or `timeout` passes;
  // the last difference either way. When it never matched, the last capture and the reference are
  // left in the client's folder as <name>.png and <name>-expected.png.
  PictureDifference waitForPicture(testing::WindowedClient& client, unsigned long window,
                                   const render::Bitmap& reference, const std::string& name,
                                   std::chrono::milliseconds timeout) {
    const auto deadline = Clock::now() + timeout;
    PictureDifference last;
    std::optional<testing::WindowPixels> lastPixels;
    do {
      std::string error;
      auto pixels = display.capture(window, &error);
      if (!pixels) {
        ADD_FAILURE() << "cannot capture the window: " << error;
        return last;
      }
      last = compare(*pixels, reference);
      if (last.within(kMeanTolerance, kShareTolerance)) return last;
      lastPixels = std::move(pixels);
      std::this_thread::sleep_for(200ms);
    } while (Clock::now() < deadline);
    client.keepFolder();
    image::savePng(toBitmap(*lastPixels), (client.folder() / (name + ".png")).string());
    image::savePng(reference, (client.folder() / (name + "-expected.png")).string());
    std::fprintf(stderr, "window test: captures and the client's log are in %s\n", client.folder().c_str());
    return last;
  }

  static constexpr double kMeanTolerance = 1.0;
  static constexpr double kShareTolerance = 0.0025;

  testing::VirtualDisplay display{kWidth, kHeight};
  testing::DevServer server;
};

TEST_F(WindowTest, FirstRunLanguageChosenByARealClickIsStoredAndTheNextSceneShows) {
  scene::TemplateSnapshot language("scenes/language", kWidth, kHeight);
  // "Main" is drawn in the language the click below chooses: its login panel has texts.
  LanguageManager::ApplyStoredLanguage(LanguageManager::Language::English);
  scene::TemplateSnapshot main("scenes/main", kWidth, kHeight);
  ASSERT_TRUE(language.ok() && main.ok());
  const auto languagePicture = language.pixels();
  const auto mainPicture = main.pixels();
  const auto english = language.screenRect("Choices/English");
  ASSERT_TRUE(languagePicture && mainPicture && english);

  testing::WindowedClient client(TESSARINE_CLIENT, display, server);
  const auto window = client.waitForWindow(20s);
  ASSERT_TRUE(window) << "the client showed no window on " << display.name()
                      << (client.process().exitStatus() ? " (it ended)" : " (it still runs)");

  // After the splash, the language screen as its template draws it.
  const PictureDifference shown = waitForPicture(client, *window, *languagePicture, "language", 40s);
  EXPECT_TRUE(shown.within(kMeanTolerance, kShareTolerance)) << "the language screen: " << shown.text();
  std::printf("language screen against its headless rendering: %s\n", shown.text().c_str());

  const int x = static_cast<int>(std::lround(english->x + english->w / 2));
  const int y = static_cast<int>(std::lround(english->y + english->h / 2));
  display.click(*window, x, y);

  const fs::path preferences = client.configFolder() / "preferences.json";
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

  // The screen fades out, the loader loads "Main" and goes: the login panel of a first run is left.
  const PictureDifference next = waitForPicture(client, *window, *mainPicture, "main", 30s);
  EXPECT_TRUE(next.within(kMeanTolerance, kShareTolerance)) << "the scene after the choice: " << next.text();
  EXPECT_FALSE(client.process().exitStatus()) << "the client ended";
  if (HasFailure()) {
    client.keepFolder();
    std::fprintf(stderr, "window test: the client's configuration and log are in %s\n", client.folder().c_str());
  }
}

}  // namespace
}  // namespace tess::app
