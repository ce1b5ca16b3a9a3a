/*
 * Checks the parser and the help text on argument lists built in place, then that developer
 * features follow the build flag. The flag changes the expectations, not the set of tests: a
 * development build must have the overlay option and the developer names, and another build must
 * lack them.
 */
#include <gtest/gtest.h>

#include "app/command_line.h"
#include "app/template_names.h"
#include "platform/scene/action_registry.h"
#include "platform/scene/component_registry.h"

namespace tess::app {
namespace {

using Args = std::vector<std::string_view>;

// The options share one line, so a value wrongly taken or skipped would upset those after it.
// --diagnostics is left to its own test, because its acceptance depends on the build.
TEST(CommandLine, AcceptsEveryOption) {
  auto parsed = parseCommandLine(Args{"--headless", "--screenshot", "out.png", "--frames", "120", "--server-env", "2",
                                      "--config", "/tmp/cfg", "--template", "scenes/loader", "--verbose",
                                      "--frame-statistics"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  const CommandLine& cl = *parsed.options;
  EXPECT_TRUE(cl.headless);
  EXPECT_EQ(cl.screenshot, "out.png");
  EXPECT_EQ(cl.frames, 120);
  EXPECT_EQ(cl.serverEnv, 2);
  EXPECT_EQ(cl.configDir, "/tmp/cfg");
  EXPECT_EQ(cl.templateName, "scenes/loader");
  EXPECT_TRUE(cl.verbose);
  EXPECT_TRUE(cl.frameStatistics);

  // A template without a picture to write is shown live.
  auto live = parseCommandLine(Args{"--template", "views/Spinner"});
  ASSERT_TRUE(live.options) << live.error;
  EXPECT_EQ(live.options->templateName, "views/Spinner");
  EXPECT_TRUE(live.options->screenshot.empty());

  // An empty line is valid and leaves the defaults; frames then holds no value at all, which
  // differs from 0.
  auto plain = parseCommandLine({});
  ASSERT_TRUE(plain.options);
  EXPECT_FALSE(plain.options->headless);
  EXPECT_FALSE(plain.options->frames);
  EXPECT_FALSE(plain.options->verbose);
  EXPECT_FALSE(plain.options->frameStatistics);
}

// The numbers sit just outside the limits: 0 frames where 1 is the least, environment 5 where 4 is
// the greatest. "12x" begins with a good number and must still fail as a whole.
TEST(CommandLine, RefusesBadLinesWithAReason) {
  struct Case {
    Args args;
    const char* reason;
  };
  const Case cases[] = {
      {{"--frames"}, "--frames needs"},
      {{"--frames", "0"}, "--frames needs"},
      {{"--frames", "12x"}, "--frames needs"},
      {{"--server-env", "5"}, "from 0 to 4"},
      {{"--server-env", "-1"}, "from 0 to 4"},
      {{"--screenshot"}, "--screenshot needs a value"},
      {{"--config", ""}, "--config needs a value"},
      {{"--fullscreen"}, "unknown argument '--fullscreen'"},
  };
  for (const Case& c : cases) {
    auto parsed = parseCommandLine(c.args);
    EXPECT_FALSE(parsed.options) << c.reason;
    // Only a fragment is looked for, so the rest of the message can be reworded freely.
    EXPECT_NE(parsed.error.find(c.reason), std::string::npos) << parsed.error;
  }
}

TEST(CommandLine, TheDiagnosticsOverlayExistsOnlyInDevelopmentBuilds) {
  auto parsed = parseCommandLine(Args{"--diagnostics"});
#if TESSARINE_DEV_TOOLS
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_TRUE(parsed.options->diagnostics);
  // The help text must agree with the parser: it names the option only where the parser accepts
  // it.
  EXPECT_NE(usageText().find("--diagnostics"), std::string::npos);
#else
  EXPECT_FALSE(parsed.options);
  EXPECT_NE(parsed.error.find("no diagnostics overlay"), std::string::npos) << parsed.error;
  EXPECT_EQ(usageText().find("--diagnostics"), std::string::npos);
#endif
  EXPECT_FALSE(parseCommandLine({}).options->diagnostics) << "off unless asked for";
}

// The test behaviours of developers' scenes (the purchase test button among them) can be named by a
// template of a development build only; a build for players has none of them.
TEST(CommandLine, TheDeveloperBehavioursExistOnlyInDevelopmentBuilds) {
  // Both registries start out new, so a name found below was put there by the call to
  // registerTemplateNames.
  scene::ComponentRegistry components;
  scene::ActionRegistry actions;
  registerTemplateNames(components, actions);
  for (const char* name : {"FPS", "PingCounter", "MainMock", "Test", "InappTest"}) {
#if TESSARINE_DEV_TOOLS
    EXPECT_NE(components.find(name), nullptr) << name;
#else
    EXPECT_EQ(components.find(name), nullptr) << name;
#endif
  }
#if TESSARINE_DEV_TOOLS
  // Actions have a registry of their own, so the behaviours' result above says nothing about them.
  EXPECT_TRUE(actions.contains("qq"));
#else
  EXPECT_FALSE(actions.contains("qq"));
#endif
}

}  // namespace
}  // namespace tess::app
