/*
 * Checks how template bindings reach registered actions. The tests write small JSON templates to a
 * temporary folder and instantiate them in a scene; most then raise widget events and compare the
 * recorded calls with an exact list. The fixture's constructor hands its registry to the library
 * before any template is loaded, and its actions append sender, name and argument as text to
 * calls. The last test feeds in broken bindings instead and checks the reported file, path and
 * message.
 */
#include "platform/scene/action_registry.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/scene/selectable.h"
#include "platform/scene/template_library.h"
#include "platform/scene/world.h"

namespace tess::scene {
namespace {

namespace fs = std::filesystem;

// Templates in a temporary folder, checked against a registry of their own with "navigate"
// (a whole number) and "note" (anything or nothing).
class ActionBindingTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test programs that run at the same time out of each
  // other's files.
  ActionBindingTest() : root(fs::temp_directory_path() / ("tess_actions_" + std::to_string(::getpid()))), lib(root, nullptr) {
    fs::create_directories(root);
    lib.setActionRegistry(&actions);
    actions.add("navigate", ActionArgument::Integer, [this](const ActionContext& c) {
      calls.push_back(c.sender.name() + " navigate " + c.argument.dump());
    });
    actions.add("note", ActionArgument::Any, [this](const ActionContext& c) {
      // dump() writes a missing argument as null and a string with its quotes, so the expected
      // lists hold both forms.
      calls.push_back(c.sender.name() + " note " + c.argument.dump() + (c.value ? " on" : " off"));
    });
    scene = &world.createScene("s");
  }
  ~ActionBindingTest() override { fs::remove_all(root); }
  void write(const std::string& name, const std::string& text) { std::ofstream(root / (name + ".json")) << text; }

  // root comes before lib because lib's initialiser reads it, and actions before lib so that the
  // registry is destroyed after the library that was pointed at it.
  fs::path root;
  ActionRegistry actions;
  TemplateLibrary lib;
  World world;
  Scene* scene;
  std::vector<std::string> calls;
  ScopedLogCapture logs;
};

TEST_F(ActionBindingTest, AButtonCallsItsActionsInOrderAndAToggleGivesItsState) {
  // One binding is a list and the other a bare object; both forms must load.
  write("menu", R"({"name": "Menu", "children": [
      {"name": "Play", "components": [{"type": "Button", "onClick": [{"action": "navigate", "argument": 2}, {"action": "note"}]}]},
      {"name": "Sound", "components": [{"type": "Toggle", "onValueChanged": {"action": "note", "argument": "sound"}}]}]})");
  Node* menu = lib.instantiateInScene("menu", *scene);
  // ASSERT ends the test on a failed load, since the lines below dereference the node.
  ASSERT_NE(menu, nullptr);
  menu->find("Play")->getComponent<Button>()->onClick.raise();
  auto* toggle = menu->find("Sound")->getComponent<Toggle>();
  toggle->setIsOn(true);
  toggle->setIsOn(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"Play navigate 2", "Play note null off", "Sound note \"sound\" on",
                                             "Sound note \"sound\" off"}));
}

TEST_F(ActionBindingTest, AnOverrideReplacesTheBindings) {
  write("button", R"({"name": "B", "components": [{"type": "Button", "onClick": {"action": "navigate", "argument": 1}}]})");
  write("screen", R"({"children": [{"template": "button", "name": "Next", "overrides": {"": {"Button": {"onClick": {"action": "navigate", "argument": 3}}}}}]})");
  Node* screen = lib.instantiateInScene("screen", *scene);
  ASSERT_NE(screen, nullptr);
  screen->find("Next")->getComponent<Button>()->onClick.raise();
  // The list must hold the 3 alone: the override takes the place of the template's own binding
  // with 1 and is not added to it.
  EXPECT_EQ(calls, (std::vector<std::string>{"Next navigate 3"}));
}

TEST_F(ActionBindingTest, ActionsAreLookedUpWhenTheyFire) {
  write("button", R"({"name": "B", "components": [{"type": "Button", "onClick": {"action": "navigate", "argument": 1}}]})");
  Node* b = lib.instantiateInScene("button", *scene);
  ASSERT_NE(b, nullptr);
  // Replaced after the button was built, so a lookup at the time of the click is needed to find
  // the new action.
  actions.add("navigate", ActionArgument::Integer, [this](const ActionContext&) { calls.push_back("replaced"); });
  b->getComponent<Button>()->onClick.raise();
  // With the name gone, the second click calls nothing and leaves an error in the log, so calls
  // stays at one entry.
  actions.remove("navigate");
  b->getComponent<Button>()->onClick.raise();
  EXPECT_EQ(calls, (std::vector<std::string>{"replaced"}));
  EXPECT_TRUE(logs.contains("'navigate' bound on 'B' is not registered"));
}

TEST_F(ActionBindingTest, BadBindingsAreLoadErrorsNamingFileAndPath) {
  // path must match exactly, while words need only occur somewhere in the message.
  struct Case {
    const char* name;
    const char* json;
    const char* path;
    const char* words;
  };
  // A path gains an index where the binding is a list: onClick/action for a single object,
  // onValueChanged/1/action for the second of two. A missing argument has no key to point at, so
  // its path ends at the binding.
  const Case cases[] = {
      {"unknown_action", R"({"components": [{"type": "Button", "onClick": {"action": "navigat", "argument": 1}}]})",
       "/components/0/onClick/action", "unknown action 'navigat'"},
      {"unknown_in_list", R"({"children": [{"components": [{"type": "Toggle", "onValueChanged": [{"action": "note"}, {"action": "quit"}]}]}]})",
       "/children/0/components/0/onValueChanged/1/action", "unknown action 'quit'"},
      {"wrong_argument", R"({"components": [{"type": "Button", "onClick": {"action": "navigate", "argument": "Main"}}]})",
       "/components/0/onClick/argument", "whole number"},
      {"missing_argument", R"({"components": [{"type": "Button", "onClick": {"action": "navigate"}}]})",
       "/components/0/onClick", "whole number"},
      {"extra_key", R"({"components": [{"type": "Button", "onClick": {"action": "note", "arg": 1}}]})",
       "/components/0/onClick/arg", "unknown key"},
      {"not_an_object", R"({"components": [{"type": "Button", "onClick": "navigate"}]})", "/components/0/onClick", "expected"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The file takes the case's name so that the error's file can be matched to it.
    write(c.name, c.json);
    TemplateError e;
    EXPECT_EQ(lib.instantiateInScene(c.name, *scene, &e), nullptr);
    EXPECT_NE(e.file.find(std::string(c.name) + ".json"), std::string::npos) << e.text();
    EXPECT_EQ(e.path, c.path) << e.text();
    EXPECT_NE(e.message.find(c.words), std::string::npos) << e.text();
  }
  EXPECT_EQ(scene->rootCount(), 0u) << "nothing half-built stays";
}

}  // namespace
}  // namespace tess::scene
