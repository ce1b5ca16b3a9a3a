#include "app/app.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <thread>

#include "app/audio_setup.h"
#include "app/capturing_renderer.h"
#include "app/client_wiring.h"
#include "app/configuration.h"
#include "app/run_log.h"
#include "app/template_names.h"
#include "platform/core/clock.h"
#include "platform/core/engine.h"
#include "platform/core/frame_pacer.h"
#include "platform/core/log.h"
#include "platform/input/event_system.h"
#include "platform/input/event_wait.h"
#include "platform/input/input_pump.h"
#include "platform/render/kept_frame.h"
#include "platform/render/sdl_renderer.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/action_registry.h"
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/scene_renderer.h"
#include "platform/scene/template_library.h"
#include "platform/scene/template_snapshot.h"
#include "platform/scene/world.h"
#include "platform/storage/preferences.h"
#include "platform/tween/tween.h"
#include "shell/application.h"
#include "shell/debug_console.h"
#include "shell/startup_components.h"
#include "shell/startup_scene_names.h"
#if TESSARINE_DEV_TOOLS
#include "shell/diagnostics/diagnostics_overlay.h"
#include "shell/diagnostics/hud_nodes.h"
#endif

namespace tess::app {
namespace {

constexpr int kWidth = 1280;
constexpr int kHeight = 720;
constexpr double kFrameSeconds = 1.0 / 60.0;
// A scene counts as settled once no tween has run for this many frames.
constexpr int kSettledFrames = 30;
// A screenshot is taken at the latest after this many frames.
constexpr int kMaxFramesBeforeScreenshot = 60 * 30;

scene::Vec2 toScene(render::Vec2 v) { return {v.x, v.y}; }

void registerComponents() { registerTemplateNames(scene::ComponentRegistry::global(), scene::ActionRegistry::global()); }

int renderTemplate(const CommandLine& cl, const Configuration& config) {
  if (!cl.headless) setenv("SDL_VIDEODRIVER", "dummy", 1);
  registerComponents();
  if (!scene::renderTemplateToPng(cl.templateName, cl.screenshot, kWidth, kHeight, config.assetsRoot / "ui")) {
    std::fprintf(stderr, "tessarine: could not render the template '%s' (see the log above)\n", cl.templateName.c_str());
    return 1;
  }
  std::printf("%s\n", cl.screenshot.c_str());
  return 0;
}

// Everything the running client owns, in the order it is made (and the reverse order it goes).
class Client {
 public:
  Client(const CommandLine& cl, Configuration config, RunLog& log) : cl_(cl), config_(std::move(config)), log_(log) {}

  int start() {
    std::string error;
    if (cl_.headless) {
      setenv("SDL_VIDEODRIVER", "dummy", 1);
      headless_ = render::HeadlessRenderer::create(kWidth, kHeight, &error);
      if (!headless_) {
        std::fprintf(stderr, "tessarine: cannot make the off-screen target: %s\n", error.c_str());
        return 1;
      }
    } else {
      render::WindowOptions options;
      options.width = kWidth;
      options.height = kHeight;
      options.resizable = true;
      window_ = render::WindowRenderer::create(options, &error);
      if (!window_) {
        std::fprintf(stderr,
                     "tessarine: cannot open a window: %s\n"
                     "tessarine: there seems to be no display here; run with --headless to draw off-screen\n"
                     "           (for instance: tessarine --headless --screenshot shot.png)\n",
                     error.c_str());
        return 1;
      }
    }
    render::Renderer& target = headless_ ? static_cast<render::Renderer&>(*headless_) : *window_;
    capture_ = std::make_unique<CapturingRenderer>(target);
    // A live window draws only what changed since the last frame; a capture draws every frame whole.
    if (live()) kept_ = std::make_unique<render::KeptFrameRenderer>(*capture_);

    if (!text_.init({}, &error)) {
      std::fprintf(stderr, "tessarine: cannot open the fonts: %s\n", error.c_str());
      return 1;
    }
    render::registerProceduralSprites(sprites_, &text_);
    // Everything templates name, and the mixer their sounds play on, exist before the first one loads.
    registerComponents();
    audio_ = std::make_unique<AudioSetup>(config_.assetsRoot / "sounds", !cl_.headless);

    preferences_ = std::make_unique<FilePreferences>(config_.preferencesFile);
    log_.applyPreferences(*preferences_);
    platformAccounts_ = std::make_unique<FilePreferences>(config_.platformAccountsFile);
    storeTransactions_ = std::make_unique<FilePreferences>(config_.storeTransactionsFile);
    ClientWiringOptions options;
    options.start.appVersion = TESSARINE_VERSION;
    options.start.testDeviceId = config_.servers.testDeviceId();
    options.serverEnvironment = cl_.serverEnv;
    options.openUrl = [](const std::string& url) {
      if (SDL_OpenURL(url.c_str()) != 0) Log::warning("cannot open {}: {}", url, SDL_GetError());
    };
    options.setClipboard = [](const std::string& text) {
      if (SDL_SetClipboardText(text.c_str()) != 0) Log::warning("cannot put the text on the clipboard: {}", SDL_GetError());
    };
    options.allowScreenSleep = [](bool allowed) {
      if (allowed)
        SDL_EnableScreenSaver();
      else
        SDL_DisableScreenSaver();
    };
    options.storeTransactions = storeTransactions_.get();
    wiring_ = std::make_unique<ClientWiring>(engine_, config_, *preferences_, *platformAccounts_, sprites_,
                                             std::move(options));

    world_.attach(engine_);
    world_.resources() = {&sprites_, &text_, &templates_};
    world_.setScreenSize(toScene(target.size()));
    world_.setRenderer(kept_ ? static_cast<render::Renderer*>(kept_.get()) : capture_.get());
    events_ = std::make_unique<input::EventSystem>(world_);
    if (window_) {
      pump_ = std::make_unique<input::InputPump>(engine_, *events_, window_->pixelDensity(),
                                                 [this](SDL_Event& e) { return pollWindowEvent(e); });
    } else {
      pump_ = std::make_unique<input::InputPump>(engine_, *events_);
    }
    quitRequest_ = pump_->quitRequested.subscribe([this] { running_ = false; });
    ClientWiring::registerScenes(world_);
    if (cl_.diagnostics && !installDiagnostics()) return 1;
    Application::SetQuitHandler([this] { running_ = false; });
    if (!cl_.templateName.empty()) {
      if (!showTemplate()) return 1;
    } else if (!world_.loadScene(startup::kSplashScene)) {
      return 1;
    }
    return loop();
  }

  ~Client() {
#if TESSARINE_DEV_TOOLS
    Hexmoor::Log::Node::OrientationNode::SetOrientationHandler(nullptr);
#endif
    Application::SetQuitHandler(nullptr);
  }

 private:
  // The diagnostics overlay over every scene (development builds; the command line refuses the flag
  // in others). Its orientation switch turns the window between landscape and portrait.
  bool installDiagnostics() {
#if TESSARINE_DEV_TOOLS
    namespace hud = Hexmoor::Log;
    hud::RegisterDiagnosticsComponents(scene::ComponentRegistry::global());
    diagnostics_ = hud::DiagnosticsOverlay::Install(world_, hud::DiagnosticsTemplateRoot(config_.assetsRoot), &sprites_);
    if (!diagnostics_) {
      std::fprintf(stderr, "tessarine: the diagnostics overlay cannot be shown (see the log above)\n");
      return false;
    }
    hud::Node::OrientationNode::SetOrientationHandler([this](hud::Node::ScreenOrientation orientation) {
      SDL_Window* window = window_ ? SDL_GetWindowFromID(window_->windowId()) : nullptr;
      if (!window) {
        Log::info("Diagnostics: no window to turn");
        return;
      }
      int w = 0, h = 0;
      SDL_GetWindowSize(window, &w, &h);
      const int longSide = std::max(w, h), shortSide = std::min(w, h);
      if (orientation == hud::Node::ScreenOrientation::Portrait) {
        SDL_SetWindowSize(window, shortSide, longSide);
      } else {
        SDL_SetWindowSize(window, longSide, shortSide);
      }
    });
#endif
    return true;
  }

  // A window shown live: not a capture (--frames, --screenshot), which runs and draws every frame.
  bool live() const { return window_ && !cl_.frames && cl_.screenshot.empty(); }

  // One frame per refresh of the display at most (the off-screen target: one per 1/60 s, or as fast
  // as it goes for a capture). In a live window, when the next frame has nothing due it is not run,
  // so nothing is drawn: the loop sleeps until an event, a posted closure or the next timed wait
  // (counted from the start of the frame that asked for it). A frame that runs draws only what
  // changed, and nothing when nothing did. A capture runs every frame.
  int loop() {
    const bool fast = cl_.headless && (cl_.frames || !cl_.screenshot.empty());
    const bool mayIdle = live();
    RealClock clock;
    FrameStatistics statistics(clock.now());
    FramePacer pacer(window_ ? window_->refreshRate() : 1.0 / kFrameSeconds);
    std::optional<input::EventWait> events;
    if (mayIdle) events.emplace(engine_.dispatcher());
    bool idle = false;
    int frame = 0;
    int quietFrames = 0;
    bool captureRequested = false;
    while (running_) {
      const double frameStart = clock.now();
      const double nextFrameAt = pacer.frameBegan(frameStart);

      const bool lastFrame = cl_.frames && frame + 1 >= *cl_.frames;
      const bool settled = !cl_.frames && quietFrames >= kSettledFrames;
      if (!cl_.screenshot.empty() && !captureRequested &&
          (lastFrame || settled || frame + 1 >= kMaxFramesBeforeScreenshot)) {
        capture_->captureNextFrame(cl_.screenshot);
        captureRequested = true;
      }

      if (!window_)
        engine_.frame(kFrameSeconds);
      else if (idle)
        engine_.frameAfterIdle(clock);
      else
        engine_.frameFrom(clock);
      ++frame;
      if (!running_) break;
      quietFrames = tween::activeCount() == 0 ? quietFrames + 1 : 0;

      if (captureRequested) {
        if (capture_->captured() == std::optional<bool>(false)) return 1;
        std::printf("%s\n", cl_.screenshot.c_str());
        return 0;
      }
      if (lastFrame) return 0;
      if (fast) continue;
      if (const double early = nextFrameAt - clock.now(); early > 0.0)
        std::this_thread::sleep_for(std::chrono::duration<double>(early));
      if (kept_ && cl_.frameStatistics) statistics.frameEnded(clock.now(), kept_->counters(), kept_->size());
      if (events) {
        const double due = engine_.secondsUntilDue();
        idle = due > 0.0;
        if (idle) events->wait(due - (clock.now() - frameStart));
      }
    }
    return 0;
  }

  // With --frame-statistics, once a second of a live window: the frames run, how many of them drew,
  // and the share of the window they drew.
  class FrameStatistics {
   public:
    explicit FrameStatistics(double now) : since_(now) {}
    void frameEnded(double now, const render::KeptFrameRenderer::Counters& counters, render::Vec2 size) {
      if (now - since_ < kSeconds) return;
      const auto frames = counters.frames - last_.frames;
      const auto drawn = counters.framesDrawn - last_.framesDrawn;
      const double pixels = static_cast<double>(counters.pixelsDrawn - last_.pixelsDrawn);
      const double window = std::max(1.0, static_cast<double>(size.x) * size.y);
      Log::info("frames: in {:.3f} s {} run, {} drawn, {:.2f}% of the window a frame drawn", now - since_, frames, drawn,
                drawn ? pixels / drawn / window * 100.0 : 0.0);
      since_ = now;
      last_ = counters;
    }

   private:
    static constexpr double kSeconds = 1.0;
    double since_;
    render::KeptFrameRenderer::Counters last_;
  };

  // --template NAME without --screenshot: the template alone as the first scene, on a canvas of
  // its own when it has none, running as it would in the client.
  bool showTemplate() {
    scene::TemplateError error;
    if (!templates_.load(cl_.templateName, &error)) {
      std::fprintf(stderr, "tessarine: cannot show the template '%s' (see the log above)\n", cl_.templateName.c_str());
      return false;
    }
    scene::SceneDefinition definition;
    definition.name = "Template";
    definition.build = [this](scene::Scene& scene) {
      auto node = templates_.build(cl_.templateName);
      if (!node) return;
      if (node->getComponent<scene::Canvas>()) {
        scene.addRoot(std::move(node));
        return;
      }
      scene::Node* canvas = scene.createRoot("Canvas");
      canvas->addComponent<scene::Canvas>();
      canvas->addChild(std::move(node));
    };
    world_.sceneRegistry().add(std::move(definition));
    return world_.loadScene("Template");
  }

  // The window's events for the input pump; a resize also resizes the frame and the screen the
  // canvases fill, and an uncovered window shows its frame again.
  bool pollWindowEvent(SDL_Event& e) {
    if (!SDL_PollEvent(&e)) return false;
    if (e.type != SDL_WINDOWEVENT) return true;
    if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
      window_->followWindowSize();
      if (kept_) kept_->invalidate();
      world_.setScreenSize(toScene(window_->size()));
      pump_->pixelDensity = window_->pixelDensity();
    } else if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
      window_->showAgain();
    }
    return true;
  }

  const CommandLine& cl_;
  Configuration config_;
  RunLog& log_;
  Engine engine_;
  render::SpriteRegistry sprites_;
  render::TextEngine text_{&sprites_};
  scene::TemplateLibrary templates_{config_.assetsRoot / "ui", &sprites_};
  std::unique_ptr<render::HeadlessRenderer> headless_;
  std::unique_ptr<render::WindowRenderer> window_;
  std::unique_ptr<CapturingRenderer> capture_;
  std::unique_ptr<render::KeptFrameRenderer> kept_;
  std::unique_ptr<FilePreferences> preferences_;
  std::unique_ptr<FilePreferences> platformAccounts_;
  std::unique_ptr<FilePreferences> storeTransactions_;
  // Declared before the world, so they outlive every node that plays sound or shows the hub's popups.
  std::unique_ptr<AudioSetup> audio_;
  std::unique_ptr<ClientWiring> wiring_;
  scene::World world_;
#if TESSARINE_DEV_TOOLS
  std::unique_ptr<Hexmoor::Log::DiagnosticsOverlay> diagnostics_;  // goes before the world
#endif
  std::unique_ptr<input::EventSystem> events_;
  std::unique_ptr<input::InputPump> pump_;
  Subscription quitRequest_;
  bool running_ = true;
};

}  // namespace

int run(const CommandLine& cl) {
  RunLog log(cl.verbose, RotatingFileLogSink::defaultDirectory());
  auto config = loadConfiguration(cl);
  if (!config) {
    std::fprintf(stderr, "tessarine: the configuration cannot be used (see the log above)\n");
    return 1;
  }
  if (!cl.templateName.empty() && !cl.screenshot.empty()) return renderTemplate(cl, *config);
  Client client(cl, std::move(*config), log);
  return client.start();
}

}  // namespace tess::app
