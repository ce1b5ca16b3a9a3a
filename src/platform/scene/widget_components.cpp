// Template properties of the input field, drop-down, slider, scrollbar, particle emitter and
// animation player.
#include "platform/core/log.h"
#include "platform/scene/animation_player.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/dropdown.h"
#include "platform/scene/input_field.h"
#include "platform/scene/particle_emitter.h"
#include "platform/scene/scrollbar.h"
#include "platform/scene/selectable_props.h"
#include "platform/scene/slider.h"
#include "platform/scene/text.h"

namespace tess::scene {
namespace {

// A property holding a node of the template, kept in a handle member.
template <class T>
auto nodeProp(NodeHandle T::*member) {
  // The callback given to nodeRef holds a handle instead of the reference c, so it writes nothing
  // if the component is gone when it runs. The handle is of the base type, so the pointer is cast
  // back to T; that holds because self was made from a T, and a null pointer stays null through
  // the cast.
  return [member](T& c, PropertyInput& in) {
    Handle<Component> self(&c);
    return in.nodeRef([self, member](Node* n) {
      if (auto* t = static_cast<T*>(self.get())) t->*member = n;
    });
  };
}

// Reads a number that must be above zero, or at least zero with allowZero. The value goes through
// a local, so out keeps its old value when the input is refused: 0 passes for emissionRate but is
// refused for duration, and -1 is refused for both.
bool positive(PropertyInput& in, float& out, bool allowZero) {
  float v;
  if (!in.number(v)) return false;
  if (v < 0 || (!allowZero && v == 0)) return in.fail(allowZero ? "must not be negative" : "must be positive");
  out = v;
  return true;
}

// The text can be set before the properties that restrict it, so contentType and characterLimit
// each pass the current text through setText again after they change.
void registerInputField(ComponentRegistry& r) {
  auto b = r.add<InputField>("InputField");
  selectableProps(b);
  b.prop("text", [](InputField& f, PropertyInput& in) {
     std::string s;
     if (!in.string(s)) return false;
     f.setText(s, false);
     return true;
   })
      .prop("contentType", [](InputField& f, PropertyInput& in) {
        int i;
        // The index of the chosen name is cast straight to ContentType, so this list must keep the
        // order of the enum: "Decimal" is index 2, as is ContentType::Decimal. A new type has to
        // be added at the same place in both.
        if (!in.choice({"None", "Integer", "Decimal", "Alphanumeric", "Name", "Email"}, i)) return false;
        f.contentType = static_cast<ContentType>(i);
        f.setText(f.text(), false);
        return true;
      })
      .prop("characterLimit", [](InputField& f, PropertyInput& in) {
        int v;
        if (!in.integer(v)) return false;
        // Zero passes on purpose, since it stands for no limit.
        if (v < 0) return in.fail("must not be negative (0 for no limit)");
        f.characterLimit = v;
        f.setText(f.text(), false);
        return true;
      })
      .prop("caretBlinkRate", [](InputField& f, PropertyInput& in) { return positive(in, f.caretBlinkRate, true); })
      .prop("textComponent", [](InputField& f, PropertyInput& in) {
        // The component is held by handle, and the Text is looked up on the node only when the
        // callback runs.
        Handle<InputField> self(&f);
        return in.nodeRef([self](Node* n) {
          if (InputField* field = self.get()) field->textComponent = n->getComponent<Text>();
        });
      })
      .prop("masked", [](InputField& f, PropertyInput& in) { return in.boolean(f.masked); })
      .prop("placeholder", nodeProp(&InputField::placeholder))
      .prop("caret", nodeProp(&InputField::caret));
}

// The order of options and value matters here, because value is checked against the options the
// drop-down holds at that moment.
void registerDropdown(ComponentRegistry& r) {
  auto b = r.add<Dropdown>("Dropdown");
  selectableProps(b);
  b.prop("options", [](Dropdown& d, PropertyInput& in) {
     std::vector<std::string> v;
     if (!in.stringList(v)) return false;
     d.setOptions(std::move(v));
     return true;
   })
      .prop("value", [](Dropdown& d, PropertyInput& in) {
        int v;
        if (!in.integer(v)) return false;
        // With three options 0 to 2 pass and 3 is refused; with an empty list every index is
        // refused, so options must be set first. The size is cast to int to keep the comparison
        // signed.
        if (v < 0 || v >= static_cast<int>(d.options().size()))
          return in.fail(fmt::format("{} is not an index of the {} options", v, d.options().size()));
        d.setValue(v, false);
        return true;
      })
      .prop("caption", [](Dropdown& d, PropertyInput& in) {
        Handle<Dropdown> self(&d);
        return in.nodeRef([self](Node* n) {
          if (Dropdown* dd = self.get()) {
            dd->caption = n->getComponent<Text>();
            dd->setOptions(dd->options());  // shows the chosen option
          }
        });
      })
      .prop("itemHeight", [](Dropdown& d, PropertyInput& in) { return positive(in, d.itemHeight, true); })
      .prop("listSprite", [](Dropdown& d, PropertyInput& in) { return in.sprite(d.listSprite); })
      .prop("listColor", [](Dropdown& d, PropertyInput& in) { return in.color(d.listColor); })
      .prop("itemColor", [](Dropdown& d, PropertyInput& in) { return in.color(d.itemColor); })
      .prop("selectedItemColor", [](Dropdown& d, PropertyInput& in) { return in.color(d.selectedItemColor); })
      .prop("itemTextColor", [](Dropdown& d, PropertyInput& in) { return in.color(d.itemTextColor); });
}

// The range, the whole-number switch and the value go through setters, while the two rects are
// plain handle members filled by nodeProp. The value is not compared with the range here; setValue
// receives the number as it was read.
void registerSlider(ComponentRegistry& r) {
  auto b = r.add<Slider>("Slider");
  selectableProps(b);
  b.prop("minValue", [](Slider& s, PropertyInput& in) {
     float v;
     if (!in.number(v)) return false;
     s.setMinValue(v);
     return true;
   })
      .prop("maxValue", [](Slider& s, PropertyInput& in) {
        float v;
        if (!in.number(v)) return false;
        s.setMaxValue(v);
        return true;
      })
      .prop("wholeNumbers", [](Slider& s, PropertyInput& in) {
        bool v;
        if (!in.boolean(v)) return false;
        s.setWholeNumbers(v);
        return true;
      })
      .prop("value", [](Slider& s, PropertyInput& in) {
        float v;
        if (!in.number(v)) return false;
        s.setValue(v, false);
        return true;
      })
      .prop("fillRect", nodeProp(&Slider::fillRect))
      .prop("handleRect", nodeProp(&Slider::handleRect));
}

void registerScrollbar(ComponentRegistry& r) {
  auto b = r.add<Scrollbar>("Scrollbar");
  selectableProps(b);
  b.prop("direction", [](Scrollbar& s, PropertyInput& in) {
     int i;
     // The index is cast to Scrollbar::Direction, so the names must stand in the order of that
     // enum.
     if (!in.choice({"LeftToRight", "BottomToTop"}, i)) return false;
     s.setDirection(static_cast<Scrollbar::Direction>(i));
     return true;
   })
      .prop("value", [](Scrollbar& s, PropertyInput& in) {
        float v;
        if (!in.number(v)) return false;
        // Both ends are allowed. The check comes before the setter, so a refused number leaves the
        // scrollbar as it was.
        if (v < 0 || v > 1) return in.fail("must be between 0 and 1");
        s.setValue(v, false);
        return true;
      })
      .prop("size", [](Scrollbar& s, PropertyInput& in) {
        float v;
        if (!in.number(v)) return false;
        if (v < 0 || v > 1) return in.fail("must be between 0 and 1");
        s.setSize(v);
        return true;
      })
      .prop("handleRect", nodeProp(&Scrollbar::handleRect));
}

// Most properties are read straight into public members. Color, simulation speed and seed are read
// into a local first and handed to a setter, so the setter is not called when reading fails.
void registerParticleEmitter(ComponentRegistry& r) {
  auto b = r.add<ParticleEmitter>("ParticleEmitter");
  using P = ParticleEmitter;
  b.prop("color", [](P& p, PropertyInput& in) {
     render::Color c;
     if (!in.color(c)) return false;
     p.setColor(c);
     return true;
   })
      .prop("sprite", [](P& p, PropertyInput& in) { return in.sprite(p.sprite); })
      .prop("duration", [](P& p, PropertyInput& in) { return positive(in, p.duration, false); })
      .prop("looping", [](P& p, PropertyInput& in) { return in.boolean(p.looping); })
      .prop("playOnEnable", [](P& p, PropertyInput& in) { return in.boolean(p.playOnEnable); })
      .prop("ambient", [](P& p, PropertyInput& in) { return in.boolean(p.ambient); })
      .prop("emissionRate", [](P& p, PropertyInput& in) { return positive(in, p.emissionRate, true); })
      .prop("bursts", [](P& p, PropertyInput& in) {
        // [[time, count], ...]
        const auto& j = in.json();
        if (!j.is_array()) return in.fail("expected [[time, count], ...]");
        // Collected in a local list and moved over at the end, so one bad entry leaves the
        // emitter's earlier bursts untouched.
        std::vector<P::Burst> bursts;
        for (std::size_t i = 0; i < j.size(); ++i) {
          const auto& e = j[i];
          // The order of the tests matters: the shape and the types are checked before an element
          // is read as a number. [0.5, 3] passes, while [0.5, 3.0] is refused because the count
          // must be stored as an integer, and [-1, 3] because of its time. The error is raised on
          // the child named by the index, so it points to the entry and not to the whole list.
          if (!e.is_array() || e.size() != 2 || !e[0].is_number() || !e[1].is_number_integer() || e[0].get<float>() < 0 ||
              e[1].get<int>() < 0)
            return in.child(e, std::to_string(i)).fail("expected [time, count] with time >= 0 and a whole count >= 0");
          bursts.push_back({e[0].get<float>(), e[1].get<int>()});
        }
        // Replaces the whole list; an empty array therefore clears the bursts.
        p.bursts = std::move(bursts);
        return true;
      })
      .prop("lifetime", [](P& p, PropertyInput& in) { return positive(in, p.lifetime, false); })
      .prop("startSpeed", [](P& p, PropertyInput& in) { return in.number(p.startSpeed); })
      .prop("startSize", [](P& p, PropertyInput& in) { return positive(in, p.startSize, false); })
      .prop("angle", [](P& p, PropertyInput& in) { return in.number(p.angle); })
      .prop("spreadAngle", [](P& p, PropertyInput& in) { return positive(in, p.spreadAngle, true); })
      .prop("gravity", [](P& p, PropertyInput& in) { return in.vec2(p.gravity); })
      .prop("startColorMin", [](P& p, PropertyInput& in) { return in.color(p.startColorMin); })
      .prop("startColorMax", [](P& p, PropertyInput& in) { return in.color(p.startColorMax); })
      .prop("maxParticles", [](P& p, PropertyInput& in) {
        int v;
        if (!in.integer(v)) return false;
        // Must come before the cast to std::size_t, which would turn a negative number into a huge
        // limit.
        if (v <= 0) return in.fail("must be positive");
        p.maxParticles = static_cast<std::size_t>(v);
        return true;
      })
      .prop("simulationSpeed", [](P& p, PropertyInput& in) {
        float v = 0.f;
        if (!positive(in, v, true)) return false;
        p.setSimulationSpeed(v);
        return true;
      })
      .prop("seed", [](P& p, PropertyInput& in) {
        int v;
        if (!in.integer(v)) return false;
        // A negative seed is accepted and wraps modulo 2^32, so -1 becomes 4294967295.
        p.setSeed(static_cast<std::uint32_t>(v));
        return true;
      });
}

// {"name", "length", "loop", "curves": [{"path", "property", "keys": [[t, v] or [t, v, in, out]]}]}
bool readClip(PropertyInput& in, AnimationClip& clip) {
  // Fills clip step by step and stops at the first problem, so after a false return it may be half
  // filled and the caller must drop it. Only the name is required; a length, loop or curves key
  // left out keeps what the clip already holds.
  const auto& j = in.json();
  if (!j.is_object()) return in.fail("expected a clip object");
  // Refuses keys it does not know, so a misspelt "lenght" is reported instead of leaving the
  // default length in force.
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "name" && it.key() != "length" && it.key() != "loop" && it.key() != "curves")
      return in.child(*it, it.key()).fail("unknown key");
  auto name = j.find("name");
  // A missing name is passed on as a null JSON value, which lets the error still name the key.
  // That value is a temporary, so fail has to be called within the same statement.
  if (name == j.end() || !name->is_string()) return in.child(j.value("name", nlohmann::json()), "name").fail("expected a clip name");
  clip.name = name->get<std::string>();
  if (auto it = j.find("length"); it != j.end()) {
    PropertyInput len = in.child(*it, "length");
    if (!positive(len, clip.length, false)) return false;
  }
  if (auto it = j.find("loop"); it != j.end()) {
    PropertyInput loop = in.child(*it, "loop");
    if (!loop.boolean(clip.loop)) return false;
  }
  auto curves = j.find("curves");
  // A clip without curves is valid, but a curves key that is present must hold a list.
  if (curves == j.end()) return true;
  PropertyInput cin = in.child(*curves, "curves");
  if (!curves->is_array()) return cin.fail("expected a list of curves");
  for (std::size_t i = 0; i < curves->size(); ++i) {
    const auto& cj = (*curves)[i];
    PropertyInput one = cin.child(cj, std::to_string(i));
    if (!cj.is_object()) return one.fail("expected {\"path\", \"property\", \"keys\"}");
    for (auto it = cj.begin(); it != cj.end(); ++it)
      if (it.key() != "path" && it.key() != "property" && it.key() != "keys") return one.child(*it, it.key()).fail("unknown key");
    AnimationCurve curve;
    // The path may be left out and then keeps the default of AnimationCurve, unlike property and
    // keys, which each curve must have.
    if (auto p = cj.find("path"); p != cj.end()) {
      PropertyInput pin = one.child(*p, "path");
      if (!pin.string(curve.path)) return false;
    }
    auto prop = cj.find("property");
    if (prop == cj.end()) return one.fail("the curve names no property");
    int index;
    PropertyInput pin = one.child(*prop, "property");
    // The position in animatedPropertyNames() becomes the enum value below, so that list and
    // AnimatedProperty must stay in the same order.
    if (!pin.choice(animatedPropertyNames(), index)) return false;
    curve.property = static_cast<AnimatedProperty>(index);
    auto keys = cj.find("keys");
    // An empty list is refused as well, so each curve is built from at least one key.
    if (keys == cj.end() || !keys->is_array() || keys->empty())
      return one.child(cj.value("keys", nlohmann::json()), "keys").fail("expected a list of [time, value] keys");
    std::vector<tween::Keyframe> frames;
    for (std::size_t k = 0; k < keys->size(); ++k) {
      const auto& kj = (*keys)[k];
      // Tangents come as a pair or not at all, so three numbers are refused. The loop below runs
      // only while ok holds: it is skipped for a wrong shape and ends at the first element that is
      // not a number.
      bool ok = kj.is_array() && (kj.size() == 2 || kj.size() == 4);
      for (std::size_t x = 0; ok && x < kj.size(); ++x) ok = kj[x].is_number();
      if (!ok) return one.child(kj, "keys/" + std::to_string(k)).fail("expected [time, value] or [time, value, inTangent, outTangent]");
      // [0.5, 2] sets time and value and leaves both tangents at the defaults of Keyframe; [0.5,
      // 2, 0, 1] also sets the incoming one to 0 and the outgoing one to 1.
      tween::Keyframe f{kj[0].get<float>(), kj[1].get<float>()};
      if (kj.size() == 4) {
        f.inTangent = kj[2].get<float>();
        f.outTangent = kj[3].get<float>();
      }
      frames.push_back(f);
    }
    curve.curve = tween::Curve(std::move(frames));
    clip.curves.push_back(std::move(curve));
  }
  return true;
}

void registerAnimationPlayer(ComponentRegistry& r) {
  r.add<AnimationPlayer>("AnimationPlayer")
      .prop("clips", [](AnimationPlayer& a, PropertyInput& in) {
        const auto& j = in.json();
        if (!j.is_array()) return in.fail("expected a list of clips");
        // All clips are read before the first is added, so an error in the third does not leave
        // the player with the first two.
        std::vector<AnimationClip> clips;
        for (std::size_t i = 0; i < j.size(); ++i) {
          PropertyInput one = in.child(j[i], std::to_string(i));
          AnimationClip clip;
          if (!readClip(one, clip)) return false;
          clips.push_back(std::move(clip));
        }
        // Clips are added to the player in the order of the template, not assigned as a whole list
        // as bursts are.
        for (auto& c : clips) a.addClip(std::move(c));
        return true;
      })
      .prop("playOnEnable", [](AnimationPlayer& a, PropertyInput& in) { return in.boolean(a.playOnEnable); })
      .prop("speed", [](AnimationPlayer& a, PropertyInput& in) {
        // No sign check here: zero and negative speeds reach setSpeed too.
        float v;
        if (!in.number(v)) return false;
        a.setSpeed(v);
        return true;
      });
}

}  // namespace

// The one function here visible to other files. A new register function has to be called from it,
// or its component name stays unknown to the registry.
void registerWidgetComponents(ComponentRegistry& r) {
  registerInputField(r);
  registerDropdown(r);
  registerSlider(r);
  registerScrollbar(r);
  registerParticleEmitter(r);
  registerAnimationPlayer(r);
}

}  // namespace tess::scene
