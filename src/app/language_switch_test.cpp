// Every screen, popup and list item of the shipped templates follows a change of language: the
// labels of the text components that write at start and on every change follow at once, whether
// shown or hidden; the labels of the components that write on every show, and those the popups and
// screens write when they are initialised, follow on their next show. "Follows" means reads exactly
// as the same template made in the new language.
#include <algorithm>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "app/app_test_world.h"
#include "localisation/language.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/rect_transform.h"
#include "platform/scene/node.h"
#include "platform/scene/scene.h"
#include "platform/scene/text.h"
#include "shell/localization_member.h"
#include "shell/startup_components.h"
#include "shell/views.h"

namespace tess::app {
namespace {

namespace lm = tess::LanguageManager;
using Writes = shell::LocalizationMember::Writes;

// A node's place in its template: the names from the root, each with its index among the siblings
// of the same name (a screen may reorder siblings of different names, as the side menu does its
// language buttons).
std::string pathOf(const scene::Node* n, const scene::Node* root) {
  std::string path;
  while (n && n != root) {
    const scene::Node* parent = n->parent();
    int index = 0;
    if (parent)
      for (const scene::Node* s : parent->children()) {
        if (s == n) break;
        if (s->name() == n->name()) ++index;
      }
    path = "/" + n->name() + "#" + std::to_string(index) + path;
    n = parent;
  }
  return path;
}

struct Instance {
  std::unique_ptr<scene::World> world;
  scene::Node* root = nullptr;
  // The root, for as long as it lives: a popup shown without data (a timed offer given none) may
  // close itself and go.
  scene::NodeHandle handle;
  bool gone() const { return !handle; }

  std::vector<shell::LocalizationMember*> members() const {
    if (gone()) return {};
    return root->getComponentsInChildren<shell::LocalizationMember>(true);
  }
  // The text of every label by its place; left out are the labels whose screen writes them in a
  // kind in `skip`. A label's screen is the nearest node at or above it with members of its own; a
  // label under no member is written by its view's own code on every show.
  std::map<std::string, std::string> texts(std::initializer_list<Writes> skip = {}) const {
    auto skipped = [&](Writes w) { return std::find(skip.begin(), skip.end(), w) != skip.end(); };
    std::map<std::string, std::string> out;
    if (gone()) return out;
    for (scene::Text* t : root->getComponentsInChildren<scene::Text>(true)) {
      const scene::Node* screen = &t->node();
      while (screen && screen != root && screen->getComponents<shell::LocalizationMember>().empty())
        screen = screen->parent();
      const auto members = screen ? screen->getComponents<shell::LocalizationMember>()
                                  : std::vector<shell::LocalizationMember*>{};
      bool kept = members.empty() ? !skipped(Writes::OnShow) : false;
      for (auto* m : members) kept = kept || !skipped(m->writes());
      if (kept) out[pathOf(&t->node(), root)] = t->text();
    }
    return out;
  }
  // Shows every member once, so that each has started, then hides again what was hidden: a screen
  // that has been shown before and is hidden now.
  void startEveryMember(ManualClock& clock) const {
    std::vector<std::pair<scene::Node*, bool>> was;
    for (auto* m : members())
      for (scene::Node* n = &m->node(); n && n != root->parent(); n = n->parent()) {
        was.emplace_back(n, n->activeSelf());
        n->setActive(true);
      }
    clock.step(1);
    for (auto it = was.rbegin(); it != was.rend(); ++it) it->first->setActive(it->second);
  }
  // Shows again every member that writes on show (a hidden one for the first time), and every view
  // (a popup or screen initialised first, as the popup queue does), which may write its labels then.
  void showAgainTheOnShowMembers() const {
    if (gone()) return;
    auto showAgain = [this](scene::Node& node) {
      for (scene::Node* n = &node; n && n != root->parent(); n = n->parent()) n->setActive(true);
      node.setActive(false);
      node.setActive(true);
    };
    for (auto* m : members())
      if (m->writes() == Writes::OnShow || m->writes() == Writes::OnShowAndLanguageChange) showAgain(m->node());
    for (auto* v : root->getComponentsInChildren<shell::BaseView>(true)) {
      showAgain(v->node());
      if (auto* popup = dynamic_cast<shell::BasePopup*>(v)) popup->Initialize(nullptr);
      if (auto* screen = dynamic_cast<shell::BaseScreen*>(v)) screen->Initialize(nullptr);
      v->Show();
    }
  }
};

// The labels that read differently (or exist in only one of the two), one line each.
std::string differences(const std::map<std::string, std::string>& shown, const std::map<std::string, std::string>& fresh) {
  std::string out;
  for (const auto& [path, text] : fresh) {
    auto it = shown.find(path);
    if (it == shown.end())
      out += path + ": missing\n";
    else if (it->second != text)
      out += path + ": \"" + it->second + "\" instead of \"" + text + "\"\n";
  }
  for (const auto& [path, text] : shown)
    if (!fresh.count(path)) out += path + ": only on the switched screen\n";
  return out;
}

struct LanguageSwitch : app_test::AppWorld {
  Instance make(const std::string& name) {
    Instance in;
    in.world = std::make_unique<scene::World>();
    in.world->attach(engine);
    in.world->resources() = world.resources();
    startup::registerStartupScenes(in.world->sceneRegistry());
    scene::Scene& s = in.world->createScene(name);
    scene::Node* canvas = s.createRoot("Canvas");
    canvas->addComponent<scene::Canvas>();
    scene::TemplateError error;
    scene::NodeHandle made(templates.instantiate(name, canvas, &error));
    EXPECT_TRUE(made) << name << ": " << error.text();
    clock.step(3);
    // A scene that goes on to the next one (the splash, the loader) is gone by now.
    in.root = made.get();
    in.handle = made;
    if (in.root) in.startEveryMember(clock);
    return in;
  }
  void TearDown() override { lm::ApplyStoredLanguage(lm::Language::Armenian); }
};

TEST_F(LanguageSwitch, EveryTemplateFollowsEveryChangeOfLanguage) {
  ASSERT_TRUE(fontsReady);
  const std::pair<lm::Language, lm::Language> switches[] = {
      {lm::Language::English, lm::Language::Russian},
      {lm::Language::Russian, lm::Language::Armenian},
      {lm::Language::Armenian, lm::Language::English},
  };
  int screens = 0;
  for (const std::string& name : templates.listAll()) {
    SCOPED_TRACE(name);
    for (const auto& [from, to] : switches) {
      SCOPED_TRACE(std::string(lm::LanguageName(from)) + " to " + std::string(lm::LanguageName(to)));
      lm::ApplyStoredLanguage(from);
      std::map<std::string, std::string> before, atOnce, nextShow;
      bool hasMembers = false;
      // A view that closes itself when shown without its data is compared only while it lives.
      bool closedItself = false;
      {
        Instance shown = make(name);
        if (!shown.root) break;
        hasMembers = !shown.members().empty();
        before = shown.texts();
        lm::SetLanguage(to);
        clock.step(1);
        closedItself = shown.gone();
        atOnce = shown.texts({Writes::OnShow, Writes::OnceAtStart});
        shown.showAgainTheOnShowMembers();
        clock.step(1);
        closedItself = closedItself || shown.gone();
        nextShow = shown.texts({Writes::OnceAtStart});
      }
      // The same screen made in the new language (one at a time: the managers on a screen exist once).
      Instance fresh = make(name);
      if (closedItself || fresh.gone()) continue;
      // At once: everything but the labels of members that write on show only, or once.
      EXPECT_EQ(differences(atOnce, fresh.texts({Writes::OnShow, Writes::OnceAtStart})), "");
      // On the next show: those of the members that write on show too.
      fresh.showAgainTheOnShowMembers();
      clock.step(1);
      if (fresh.gone()) continue;
      const auto after = fresh.texts({Writes::OnceAtStart});
      EXPECT_EQ(differences(nextShow, after), "");

      int changed = 0;
      for (const auto& [path, text] : after) changed += before.count(path) && before.at(path) != text ? 1 : 0;
      if (hasMembers) {
        EXPECT_GT(changed, 0) << "no label reads differently in the new language";
      }
      if (from == lm::Language::English) {
        ++screens;
        RecordProperty("screen" + std::to_string(screens), name);
      }
    }
  }
  EXPECT_GT(screens, 0);
}

// Every shown label of every template, in every language, fits its rectangle once its screen has
// written it: no word is broken across two lines, a label that does not wrap is not wider than its
// rectangle, and the lines of one that wraps do not overrun its height.
TEST_F(LanguageSwitch, EveryLabelFitsItsRectangleInEveryLanguage) {
  ASSERT_TRUE(fontsReady);
  constexpr float kSlack = 1.f;         // units: rounding of the measured glyphs
  constexpr float kHeightSlack = 1.25f;  // of a rectangle's height
  for (const std::string& name : templates.listAll()) {
    // A scene's canvases take the screen's size from the scene, not from the canvas made here; the
    // screens they hold are templates of their own, checked here.
    if (name.starts_with("scenes/")) continue;
    SCOPED_TRACE(name);
    for (lm::Language language : {lm::Language::Armenian, lm::Language::English, lm::Language::Russian}) {
      SCOPED_TRACE(std::string(lm::LanguageName(language)));
      lm::ApplyStoredLanguage(language);
      Instance in = make(name);
      if (!in.root) break;
      in.showAgainTheOnShowMembers();
      clock.step(1);
      if (in.gone()) break;  // a view that closes itself when shown without its data
      std::string faults;
      for (scene::Text* t : in.root->getComponentsInChildren<scene::Text>(true)) {
        const std::string text = t->text();
        const scene::Vec2 box = t->node().transform().size();
        // A hidden label has no layout; its own template, made alone, shows it.
        if (text.empty() || !t->node().activeInHierarchy() || box.x <= kSlack || box.y <= kSlack) continue;
        if (t->overflow() != render::TextOverflow::Overflow) continue;  // cut on purpose
        const std::string where = pathOf(&t->node(), in.root) + " \"" + text + "\"";
        const auto inf = std::numeric_limits<float>::infinity();
        if (!t->wrap()) {
          const float width = t->preferredSize(inf).x;
          if (width > box.x + kSlack) faults += fmt::format("{}: {:.0f} wide in {:.0f}\n", where, width, box.x);
          continue;
        }
        if (!t->richText()) {
          std::string word;
          auto checkWord = [&] {
            if (word.empty()) return;
            t->setText(word);
            const float width = t->preferredSize(inf).x;
            if (width > box.x + kSlack)
              faults += fmt::format("{}: the word \"{}\" is {:.0f} wide in {:.0f}\n", where, word, width, box.x);
            word.clear();
          };
          for (char c : text) {
            if (c == ' ' || c == '\n') checkWord();
            else word += c;
          }
          checkWord();
          t->setText(text);
        }
        // A line's box is a little taller than its font size, so a rectangle sized to its lines may be
        // overrun by that much without touching a neighbour; a line more overruns it by far more.
        const float height = t->preferredSize(box.x).y;
        if (height > box.y * kHeightSlack)
          faults += fmt::format("{}: {:.0f} tall in {:.0f}\n", where, height, box.y);
      }
      EXPECT_EQ(faults, "");
    }
  }
}

}  // namespace
}  // namespace tess::app
