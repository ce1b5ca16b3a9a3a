/*
 * Tests template loading, building and instantiation against small JSON files written to a
 * temporary folder, then the shipped samples and the snapshot tool. The fixture owns the folder, a
 * registry with one sprite and the library under test; each test writes the templates it needs
 * before asking the library for them. Broken templates are judged by the reported file, path and
 * message. The tests at the end use the real assets folder instead of the fixture.
 */
#include "platform/scene/template_library.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/core/log.h"
#include "platform/render/sprites.h"
#include "platform/render/text.h"
#include "platform/scene/canvas.h"
#include "platform/scene/image.h"
#include "platform/scene/scroll_rect.h"
#include "platform/scene/selectable.h"
#include "platform/scene/template_snapshot.h"
#include "platform/scene/text.h"
#include "platform/scene/world.h"

namespace tess::scene {
namespace {

namespace fs = std::filesystem;

// A temporary template folder with a few files.
class TemplateTest : public ::testing::Test {
 protected:
  // The process id in the folder name keeps test processes running at once apart. `root` and
  // `sprites` are declared before `lib`, whose constructor uses both. The "prefabs/item" template
  // written here is the one the tests nest and override, so its numbers (200 x 50 at 5, -7) come
  // back in their expectations.
  TemplateTest() : root(fs::temp_directory_path() / ("tess_templates_" + std::to_string(::getpid()))), lib(root, &sprites) {
    fs::create_directories(root / "prefabs");
    sprites.add("white", std::make_shared<const render::Bitmap>(4, 4));
    write("prefabs/item", R"({"name": "Item", "rect": {"sizeDelta": [200, 50], "anchoredPosition": [5, -7]},
      "components": [{"type": "Image", "sprite": "white"}],
      "children": [{"name": "Label", "components": [{"type": "Text", "text": "default"}]}]})");
  }
  ~TemplateTest() override { fs::remove_all(root); }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(root / (name + ".json")) << text;
  }
  // A load that wrongly succeeds is recorded as a failure but does not stop the test; the caller
  // then compares an empty error.
  TemplateError expectError(const std::string& name) {
    TemplateError e;
    EXPECT_FALSE(lib.load(name, &e)) << name;
    return e;
  }

  fs::path root;
  render::SpriteRegistry sprites;
  TemplateLibrary lib;
  ScopedLogCapture logs;
};

// Covers a tree with two instances of one prefab, of which only the first overrides the label, and
// a component that refers to another node.
TEST_F(TemplateTest, BuildsTreeComponentsAndNestedInstancesWithOverrides) {
  write("screen", R"({"name": "Screen", "components": [{"type": "Canvas", "sortingOrder": 3}],
    "children": [
      {"template": "prefabs/item", "name": "First", "overrides": {"Label": {"Text": {"text": "one"}}}},
      {"template": "prefabs/item", "name": "Second", "rect": {"anchoredPosition": [0, -60]}, "active": false},
      {"name": "List", "components": [{"type": "ScrollRect", "content": "List/Content", "vertical": true}],
       "children": [{"name": "Content"}]}
    ]})");
  auto node = lib.build("screen");
  ASSERT_TRUE(node);
  EXPECT_EQ(node->getComponent<Canvas>()->sortingOrder(), 3);
  Node* first = node->find("First");
  ASSERT_TRUE(first);
  EXPECT_EQ(first->find("Label")->getComponent<Text>()->text(), "one");
  // The second instance still has the prefab's text, so the first one's override did not leak into
  // it.
  EXPECT_EQ(node->find("Second/Label")->getComponent<Text>()->text(), "default");
  EXPECT_FALSE(node->find("Second")->activeSelf());
  // The instance's rect replaces the prefab's position of (5, -7).
  EXPECT_EQ(node->find("Second")->transform().anchoredPosition(), (Vec2{0, -60}));
  EXPECT_EQ(first->getComponent<Image>()->spriteName(), "white");
  // The reference is written "List/Content" although the component sits on List itself, since such
  // paths start at the template's root.
  EXPECT_EQ(node->find("List")->getComponent<ScrollRect>()->content.get(), node->find("List/Content"));
}

// The parent is moved and scaled by 2 on purpose. Had the item kept its world placement instead,
// its local scale would have become 0.5 and its position would differ from the template's.
TEST_F(TemplateTest, InstantiateKeepsTheTemplatesLocalLayout) {
  World world;
  // The free instantiate() at the end of the test finds its library here.
  world.resources().templates = &lib;
  Scene& s = world.createScene("s");
  Node* parent = s.createRoot("parent");
  parent->transform().setAnchoredPosition({300, 300});
  parent->transform().setLocalScale({2, 2, 1});
  Node* item = lib.instantiate("prefabs/item", parent);
  ASSERT_TRUE(item);
  EXPECT_EQ(item->parent(), parent);
  EXPECT_EQ(item->transform().anchoredPosition(), (Vec2{5, -7}));
  EXPECT_EQ(item->transform().sizeDelta(), (Vec2{200, 50}));
  EXPECT_EQ(item->transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_TRUE(item->activeInHierarchy());
  EXPECT_TRUE(instantiate(world, "prefabs/item", nullptr));  // into the active scene
}

// One broken template and the error it must give. `name` is also the template's file name; `file`
// and `words` need only occur in the error, while `path` must match exactly and is empty when the
// text cannot be parsed at all.
struct BrokenCase {
  const char* name;
  const char* json;
  const char* file;  // file the error must name
  const char* path;  // JSON path it must name
  const char* words; // part of the message
};

TEST_F(TemplateTest, StrictLoadingNamesFileAndPath) {
  const BrokenCase cases[] = {
      {"unknown_component", R"({"components": [{"type": "Imag"}]})", "unknown_component.json", "/components/0/type", "unknown component type"},
      {"unknown_property", R"({"components": [{"type": "Image", "colour": "#FFFFFF"}]})", "unknown_property.json", "/components/0/colour", "unknown property"},
      {"wrong_type", R"({"children": [{"components": [{"type": "Text", "fontSize": "big"}]}]})", "wrong_type.json", "/children/0/components/0/fontSize", "expected a number"},
      {"bad_colour", R"({"components": [{"type": "Image", "color": "#12"}]})", "bad_colour.json", "/components/0/color", "colour"},
      {"missing_sprite", R"({"components": [{"type": "Image", "sprite": "nope"}]})", "missing_sprite.json", "/components/0/sprite", "unknown sprite 'nope'"},
      {"missing_nested", R"({"children": [{"template": "prefabs/none"}]})", "missing_nested.json", "/children/0/template", "no template named 'prefabs/none'"},
      {"unknown_key", R"({"name": "x", "colour": 1})", "unknown_key.json", "/colour", "unknown key"},
      {"bad_rect", R"({"rect": {"pivot": [0.5]}})", "bad_rect.json", "/rect/pivot", "expected [x, y]"},
      {"bad_override_node", R"({"children": [{"template": "prefabs/item", "overrides": {"Nope": {}}}]})", "bad_override_node.json", "/children/0/overrides/Nope", "no node 'Nope'"},
      {"bad_reference", R"({"components": [{"type": "ScrollRect", "content": "Missing"}]})", "bad_reference.json", "/components/0/content", "no node 'Missing'"},
      {"bad_enum", R"({"components": [{"type": "Image", "mode": "Tiled"}]})", "bad_enum.json", "/components/0/mode", "not one of"},
      {"not_json", R"({"name": )", "not_json.json", "", "not valid JSON"},
  };
  for (const auto& c : cases) {
    // All cases share the checks below, so the trace tells which one failed.
    SCOPED_TRACE(c.name);
    write(c.name, c.json);
    TemplateError e = expectError(c.name);
    EXPECT_NE(e.file.find(c.file), std::string::npos) << e.text();
    EXPECT_EQ(e.path, c.path) << e.text();
    EXPECT_NE(e.message.find(c.words), std::string::npos) << e.text();
    // The capture lasts for the whole test, so the file names must differ for this to prove that
    // the current case was logged.
    EXPECT_TRUE(logs.contains(c.file)) << "the error is logged";
  }
}

// The path counts from the root of the nested file, so it has no "/children/1" from the outer one.
TEST_F(TemplateTest, ErrorInsideANestedTemplateNamesThatFile) {
  write("prefabs/broken", R"({"components": [{"type": "Text", "wrap": 3}]})");
  write("outer", R"({"children": [{"name": "ok"}, {"template": "prefabs/broken"}]})");
  TemplateError e = expectError("outer");
  EXPECT_NE(e.file.find("prefabs/broken.json"), std::string::npos) << e.text();
  EXPECT_EQ(e.path, "/components/0/wrap");
}

// A template that includes itself gets its own message and not the one about depth.
TEST_F(TemplateTest, SelfInclusionIsRefused) {
  write("loop", R"({"children": [{"template": "loop"}]})");
  TemplateError e = expectError("loop");
  EXPECT_NE(e.message.find("includes itself"), std::string::npos) << e.text();
}

// `levels` nodes, each the only child of the one before.
std::string nestedNodes(int levels) {
  // For 3 levels this gives two opened "children" arrays around one empty node; for 1 it gives
  // just "{}".
  std::string text;
  for (int i = 1; i < levels; ++i) text += R"({"children": [)";
  text += "{}";
  for (int i = 1; i < levels; ++i) text += "]}";
  return text;
}

// Checks both sides of the limit: 64 levels load, 65 do not.
TEST_F(TemplateTest, NodesNestedDeeperThanTheLimitAreRefused) {
  write("deepest", nestedNodes(kMaxTemplateDepth));
  TemplateError deepest;
  EXPECT_TRUE(lib.load("deepest", &deepest)) << deepest.text();

  // A few thousand levels once overflowed the stack.
  write("too_deep", nestedNodes(kMaxTemplateDepth + 1));
  write("thousands", nestedNodes(5000));
  for (const char* name : {"too_deep", "thousands"}) {
    TemplateError e = expectError(name);
    // The number is spelled out here, so a change of kMaxTemplateDepth needs a change of this text
    // too.
    EXPECT_NE(e.message.find("nested deeper than 64 levels"), std::string::npos) << e.text();
    EXPECT_NE(e.file.find(std::string(name) + ".json"), std::string::npos) << e.text();
  }

  // The levels of included templates count: 40 + 40 is too deep, although each file alone is not.
  write("prefabs/forty", nestedNodes(40));
  std::string outer = nestedNodes(40);
  // The innermost node is the only "{}" in the text, so the instance takes its place at level 40.
  outer.replace(outer.find("{}"), 2, R"({"template": "prefabs/forty"})");
  write("outer_forty", outer);
  // Loading the prefab alone first also caches it as good, so the refusal below must hold for an
  // already checked template.
  EXPECT_TRUE(lib.load("prefabs/forty"));
  TemplateError e = expectError("outer_forty");
  EXPECT_NE(e.message.find("nested deeper"), std::string::npos) << e.text();
  // The limit is crossed among the prefab's nodes, hence its file is named and not the outer one.
  EXPECT_NE(e.file.find("prefabs/forty.json"), std::string::npos) << e.text();
}

// The valid child comes before the broken one, so a tree attached while still being built would
// leave "fine" under the parent.
TEST_F(TemplateTest, ABrokenTemplateAddsNothingToTheScene) {
  write("half", R"({"children": [{"name": "fine"}, {"components": [{"type": "Nope"}]}]})");
  World world;
  Scene& s = world.createScene("s");
  Node* parent = s.createRoot("parent");
  EXPECT_EQ(lib.instantiate("half", parent), nullptr);
  EXPECT_EQ(parent->childCount(), 0u);
}

// Every sample template loads with the registry of the scene graph, the procedural sprites and
// the fonts. (Screens and popups name the app's own components; they are checked where those are
// registered.)
TEST(AllTemplates, EverySampleTemplateLoads) {
  render::SpriteRegistry sprites;
  render::TextEngine text(&sprites);
  // The engine has to be ready before the procedural sprites are registered with it, and the
  // sprites before templates naming them are loaded.
  ASSERT_TRUE(text.init());
  render::registerProceduralSprites(sprites, &text);
  TemplateLibrary lib(defaultTemplateRoot(), &sprites);
  std::vector<std::string> samples;
  for (auto& name : lib.listAll())
    if (name.starts_with("samples/")) samples.push_back(name);
  // Without a minimum, an empty or wrong folder would let the loop below pass with nothing
  // checked.
  EXPECT_GE(samples.size(), 3u);
  for (auto& name : samples) {
    TemplateError e;
    // A non-fatal failure lets the loop go on and report every broken sample in one run.
    if (!lib.load(name, &e)) ADD_FAILURE() << e.text();
  }
}

TEST(TemplateSnapshot, RendersTheSampleHandToAPng) {
  fs::path out = fs::path(TESSARINE_BUILD_DIR) / "snapshots" / "samples_hand.png";
  fs::create_directories(out.parent_path());
  // Removes the picture of an earlier run, so the file found below was written by this one.
  fs::remove(out);
  ASSERT_TRUE(renderTemplateToPng("samples/hand", out.string(), 1280, 720));
  ASSERT_TRUE(fs::exists(out));
  // A coarse check on the file size; the picture's content is not compared.
  EXPECT_GT(fs::file_size(out), 10000u);
  // A template that does not exist must make the call return false.
  EXPECT_FALSE(renderTemplateToPng("samples/none", (out.parent_path() / "none.png").string(), 64, 64));
}

TEST(TemplateSnapshot, RendersTheWidgetsSampleToAPng) {
  fs::path out = fs::path(TESSARINE_BUILD_DIR) / "snapshots" / "samples_widgets.png";
  fs::create_directories(out.parent_path());
  fs::remove(out);
  ASSERT_TRUE(renderTemplateToPng("samples/widgets", out.string(), 1280, 720));
  EXPECT_GT(fs::file_size(out), 10000u);
}

}  // namespace
}  // namespace tess::scene
