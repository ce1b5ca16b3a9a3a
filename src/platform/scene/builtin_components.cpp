// The scene graph's own components as UI templates name them.
#include "platform/scene/canvas.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/image.h"
#include "platform/scene/layout.h"
#include "platform/scene/text.h"

namespace tess::scene {
namespace {

// A name's index is cast straight to Alignment, so the order must match that enum: MiddleCenter is
// index 4.
const std::vector<std::string_view> kAlignments = {"UpperLeft", "UpperCenter", "UpperRight", "MiddleLeft", "MiddleCenter",
                                                   "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};

// Adds the properties shared by Image, RawImage and Text; T needs setColor and setRaycastTarget.
// The builder comes by reference so that the caller can go on adding properties to the same type.
template <class T>
void graphicProps(ComponentRegistry::Builder<T>& b) {
  b.prop("color", [](T& c, PropertyInput& in) {
     render::Color v;
     // The value is read into a local first, so input that fails to parse leaves the component as
     // it was. The other setters that go through a local follow the same pattern.
     if (!in.color(v)) return false;
     c.setColor(v);
     return true;
   })
      .prop("raycastTarget", [](T& c, PropertyInput& in) {
        bool v;
        if (!in.boolean(v)) return false;
        c.setRaycastTarget(v);
        return true;
      });
}

void registerLayout(ComponentRegistry& r) {
  // Generic because the two builders have different types. The setters take the common base
  // LayoutGroup, so one list of properties serves both the horizontal and the vertical group.
  auto group = [](auto b) {
    using G = LayoutGroup;
    b.prop("spacing", [](G& g, PropertyInput& in) { return in.number(g.spacing); })
        .prop("padding", [](G& g, PropertyInput& in) {
          // [left, right, top, bottom]
          const auto& j = in.json();
          // The size is checked before the elements are indexed, and the padding is assigned only
          // after all four have proved to be numbers. A list such as [8, 8, 4] is refused and the
          // old padding stays.
          if (!j.is_array() || j.size() != 4) return in.fail("expected [left, right, top, bottom]");
          for (auto& v : j)
            if (!v.is_number()) return in.fail("expected [left, right, top, bottom]");
          // The conversion relies on the loop above, as get would throw on an element of the wrong
          // type. [8, 6, 4, 2] becomes left 8, right 6, top 4, bottom 2.
          g.padding = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j[3].get<float>()};
          return true;
        })
        .prop("childAlignment", [](G& g, PropertyInput& in) {
          int i;
          if (!in.choice(kAlignments, i)) return false;
          g.childAlignment = static_cast<Alignment>(i);
          return true;
        })
        .prop("childControlWidth", [](G& g, PropertyInput& in) { return in.boolean(g.childControlWidth); })
        .prop("childControlHeight", [](G& g, PropertyInput& in) { return in.boolean(g.childControlHeight); })
        .prop("childForceExpandWidth", [](G& g, PropertyInput& in) { return in.boolean(g.childForceExpandWidth); })
        .prop("childForceExpandHeight", [](G& g, PropertyInput& in) { return in.boolean(g.childForceExpandHeight); });
  };
  group(r.add<HorizontalLayoutGroup>("HorizontalLayoutGroup"));
  group(r.add<VerticalLayoutGroup>("VerticalLayoutGroup"));
  // Static so that the setters below can use it without a capture and it outlives this call, since
  // they run later, when properties are applied. The order must match ContentSizeFitter::Fit:
  // PreferredSize is index 1.
  static const std::vector<std::string_view> fits = {"Unconstrained", "PreferredSize"};
  r.add<ContentSizeFitter>("ContentSizeFitter")
      .prop("horizontalFit", [](ContentSizeFitter& f, PropertyInput& in) {
        int i;
        if (!in.choice(fits, i)) return false;
        f.horizontalFit = static_cast<ContentSizeFitter::Fit>(i);
        return true;
      })
      .prop("verticalFit", [](ContentSizeFitter& f, PropertyInput& in) {
        int i;
        if (!in.choice(fits, i)) return false;
        f.verticalFit = static_cast<ContentSizeFitter::Fit>(i);
        return true;
      });
}

}  // namespace

// Declared outside the unnamed namespace, so that it names a function with external linkage that
// another source file can define.
void registerInteractiveComponents(ComponentRegistry& r);

// Fills a registry with the component types templates may name, each with setters that turn
// property input into calls or field writes. A setter returns false when it refuses its input.
// ComponentRegistry::global() calls this once while building the shared registry.
void registerSceneComponents(ComponentRegistry& r) {
  r.add<Canvas>("Canvas")
      .prop("referenceResolution", [](Canvas& c, PropertyInput& in) {
        Vec2 v;
        if (!in.vec2(v)) return false;
        // Zero or negative sizes have no usable ratio to the screen, and Canvas::scaleFor would
        // answer them with a plain scale of 1. Refusing them here gives the template an error
        // instead.
        if (v.x <= 0 || v.y <= 0) return in.fail("the reference resolution must be positive");
        c.setReferenceResolution(v);
        return true;
      })
      .prop("matchWidthOrHeight", [](Canvas& c, PropertyInput& in) {
        float v;
        if (!in.number(v)) return false;
        // No range check is needed: the canvas clamps to 0..1, so 1.5 acts as 1.
        c.setMatchWidthOrHeight(v);
        return true;
      })
      .prop("sortingOrder", [](Canvas& c, PropertyInput& in) {
        int v;
        if (!in.integer(v)) return false;
        // Negative orders are accepted too and draw beneath the default of 0.
        c.setSortingOrder(v);
        return true;
      })
      .prop("scaleMode", [](Canvas& c, PropertyInput& in) {
        int i;
        // The index is cast to Canvas::ScaleMode, so the names must keep the order in which that
        // enum declares its values.
        if (!in.choice({"ConstantPixelSize", "ScaleWithScreenSize"}, i)) return false;
        c.setScaleMode(static_cast<Canvas::ScaleMode>(i));
        return true;
      })
      .prop("enabled", [](Canvas& c, PropertyInput& in) {
        bool v;
        if (!in.boolean(v)) return false;
        // Goes through the component's switch, so on a node in a world the enable and disable
        // hooks run as needed, and a canvas that goes off gives up driving its transform.
        c.setEnabled(v);
        return true;
      });
  r.add<CanvasGroup>("CanvasGroup")
      .prop("alpha", [](CanvasGroup& g, PropertyInput& in) {
        float v;
        if (!in.number(v)) return false;
        // The group clamps to 0..1, so an alpha of 2 is stored as 1 without an error.
        g.setAlpha(v);
        return true;
      })
      .prop("interactable", [](CanvasGroup& g, PropertyInput& in) {
        bool v;
        if (!in.boolean(v)) return false;
        // A real change also refreshes every Selectable below the group's node; setting the value
        // it already has does nothing.
        g.setInteractable(v);
        return true;
      })
      .prop("blocksRaycasts", [](CanvasGroup& g, PropertyInput& in) {
        bool v;
        if (!in.boolean(v)) return false;
        g.setBlocksRaycasts(v);
        return true;
      });

  {
    // The builder gets a name because graphicProps takes it by non-const reference, which a
    // temporary cannot bind to. The braces keep each b local, so the following types can reuse the
    // name.
    auto b = r.add<Image>("Image");
    graphicProps(b);
    b.prop("sprite", [](Image& c, PropertyInput& in) {
       render::SpriteHandle s;
       if (!in.sprite(s)) return false;
       c.setSprite(s);
       return true;
     })
        .prop("mode", [](Image& c, PropertyInput& in) {
          int i;
          // The position in this list becomes the Image::Mode value, so a new mode has to be added
          // at the same place in both.
          if (!in.choice({"Simple", "Sliced", "Filled"}, i)) return false;
          c.mode = static_cast<Image::Mode>(i);
          return true;
        })
        .prop("fillMethod", [](Image& c, PropertyInput& in) {
          int i;
          if (!in.choice({"Horizontal", "Radial360"}, i)) return false;
          c.fillMethod = static_cast<Image::FillMethod>(i);
          return true;
        })
        .prop("fillOrigin", [](Image& c, PropertyInput& in) {
          int i;
          // The index becomes the FillOrigin, so the order matters: Bottom is 0 and Left is 3.
          if (!in.choice({"Bottom", "Right", "Top", "Left"}, i)) return false;
          c.fillOrigin = static_cast<Image::FillOrigin>(i);
          return true;
        })
        .prop("fillClockwise", [](Image& c, PropertyInput& in) { return in.boolean(c.fillClockwise); })
        .prop("fillAmount", [](Image& c, PropertyInput& in) {
          float v;
          if (!in.number(v)) return false;
          c.setFillAmount(v);
          return true;
        })
        .prop("pixelsPerUnitMultiplier", [](Image& c, PropertyInput& in) { return in.number(c.pixelsPerUnitMultiplier); })
        .prop("uvOffset", [](Image& c, PropertyInput& in) { return in.vec2(c.uvOffset); });
  }
  {
    auto b = r.add<RawImage>("RawImage");
    graphicProps(b);
  }
  {
    // Registers raycastTarget by itself instead of using graphicProps, so a template cannot set a
    // color on a hit area.
    auto b = r.add<HitArea>("HitArea");
    b.prop("raycastTarget", [](HitArea& c, PropertyInput& in) {
      bool v;
      if (!in.boolean(v)) return false;
      c.setRaycastTarget(v);
      return true;
    });
  }
  // Takes no properties: a template can only add it.
  r.add<RectMask>("RectMask");
  {
    auto b = r.add<Text>("Text");
    graphicProps(b);
    b.prop("text", [](Text& t, PropertyInput& in) {
       std::string s;
       if (!in.string(s)) return false;
       t.setText(std::move(s));
       return true;
     })
        .prop("font", [](Text& t, PropertyInput& in) {
          std::string s;
          if (!in.string(s)) return false;
          t.setFont(std::move(s));
          return true;
        })
        .prop("fontSize", [](Text& t, PropertyInput& in) {
          float v;
          if (!in.number(v)) return false;
          // Zero is refused here, while minFontSize below accepts it and refuses only negative
          // values.
          if (v <= 0) return in.fail("the font size must be positive");
          t.setFontSize(v);
          return true;
        })
        .prop("minFontSize", [](Text& t, PropertyInput& in) {
          float v;
          if (!in.number(v)) return false;
          if (v < 0) return in.fail("the smallest font size cannot be negative");
          t.setMinFontSize(v);
          return true;
        })
        .prop("alignment", [](Text& t, PropertyInput& in) {
          int i;
          if (!in.choice(kAlignments, i)) return false;
          t.setAlignment(static_cast<Alignment>(i));
          return true;
        })
        .prop("wrap", [](Text& t, PropertyInput& in) {
          bool v;
          if (!in.boolean(v)) return false;
          t.setWrap(v);
          return true;
        })
        .prop("overflow", [](Text& t, PropertyInput& in) {
          int i;
          // The index is cast to render::TextOverflow, so Truncate has to be 1 there as it is
          // here.
          if (!in.choice({"Overflow", "Truncate", "Ellipsis"}, i)) return false;
          t.setOverflow(static_cast<render::TextOverflow>(i));
          return true;
        })
        .prop("richText", [](Text& t, PropertyInput& in) {
          bool v;
          if (!in.boolean(v)) return false;
          t.setRichText(v);
          return true;
        })
        .prop("lineSpacing", [](Text& t, PropertyInput& in) {
          float v;
          if (!in.number(v)) return false;
          t.setLineSpacing(v);
          return true;
        })
        // {"chip": "chip/red"}: each word is drawn as the named sprite.
        .prop("pictures", [](Text& t, PropertyInput& in) {
          const auto& j = in.json();
          if (!j.is_object()) return in.fail("expected an object of word -> sprite name");
          // The list is built in full before it is handed over, so one bad entry refuses the whole
          // object and the text keeps its earlier pictures. An empty object is valid and sets an
          // empty list.
          std::vector<render::InlinePicture> pictures;
          for (auto it = j.begin(); it != j.end(); ++it) {
            // Covers both halves of an entry: {"chip": 3} fails on its value, and an empty key
            // fails because there would be no word to replace.
            if (!it.value().is_string() || it.key().empty()) return in.fail("every picture needs a word and a sprite name");
            pictures.push_back({it.key(), it.value().get<std::string>()});
          }
          t.setPictures(std::move(pictures));
          return true;
        });
  }
  registerLayout(r);
  registerInteractiveComponents(r);
}

}  // namespace tess::scene
