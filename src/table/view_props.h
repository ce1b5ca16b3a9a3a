#pragma once
// Property setters for the table's views in UI templates, beside the shell's (shell/component_props.h,
// shell/template_props.h, whose open lists it reuses): fixed lists of nodes, components and sprites,
// plain values, and a keyframe curve.

#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/object.h"
#include "platform/tween/ease.h"
#include "shell/component_props.h"
#include "shell/template_props.h"

namespace tess::table::props {

using shell::props::componentListProp;
using shell::props::componentProp;
using shell::props::easeProp;
using shell::props::nodeHandleProp;
using shell::props::spriteListProp;

template <class T>
auto floatProp(float T::*member) {
  return [member](T& c, scene::PropertyInput& in) { return in.number(c.*member); };
}
template <class T>
auto intProp(int T::*member) {
  return [member](T& c, scene::PropertyInput& in) { return in.integer(c.*member); };
}
template <class T>
auto boolProp(bool T::*member) {
  return [member](T& c, scene::PropertyInput& in) { return in.boolean(c.*member); };
}
template <class T>
auto colourProp(render::Color T::*member) {
  return [member](T& c, scene::PropertyInput& in) { return in.color(c.*member); };
}
template <class T>
auto spriteProp(render::SpriteHandle T::*member) {
  return [member](T& c, scene::PropertyInput& in) { return in.sprite(c.*member); };
}

namespace detail {

// Calls `each(index, item input)` for the entries of a list of at most `limit` entries.
template <class F>
bool forList(scene::PropertyInput& in, std::size_t limit, F each) {
  const auto& list = in.json();
  if (!list.is_array()) return in.fail("expected a list");
  if (list.size() > limit) return in.fail("expected at most " + std::to_string(limit) + " entries");
  for (std::size_t i = 0; i < list.size(); ++i) {
    scene::PropertyInput item = in.child(list[i], std::to_string(i));
    if (!each(i, item)) return false;
  }
  return true;
}

}  // namespace detail

// A list of node paths, each with its component C, into a fixed array (up to N entries).
template <class T, class C, std::size_t N>
auto componentArrayProp(std::array<scene::Handle<C>, N> T::*member) {
  return [member](T& c, scene::PropertyInput& in) {
    scene::Handle<T> self(&c);
    return detail::forList(in, N, [&](std::size_t i, scene::PropertyInput& item) {
      return item.nodeRef([self, member, i](scene::Node* n) {
        if (T* t = self.get()) (t->*member)[i] = n ? n->getComponent<C>() : nullptr;
      });
    });
  };
}

template <class T, std::size_t N>
auto nodeArrayProp(std::array<scene::NodeHandle, N> T::*member) {
  return [member](T& c, scene::PropertyInput& in) {
    scene::Handle<T> self(&c);
    return detail::forList(in, N, [&](std::size_t i, scene::PropertyInput& item) {
      return item.nodeRef([self, member, i](scene::Node* n) {
        if (T* t = self.get()) (t->*member)[i] = n;
      });
    });
  };
}

template <class T, std::size_t N>
auto spriteArrayProp(std::array<render::SpriteHandle, N> T::*member) {
  return [member](T& c, scene::PropertyInput& in) {
    return detail::forList(in, N, [&](std::size_t i, scene::PropertyInput& item) { return item.sprite((c.*member)[i]); });
  };
}

// A keyframe curve: a list of [time, value] or [time, value, inTangent, outTangent].
template <class T>
auto curveProp(tween::Curve T::*member) {
  return [member](T& c, scene::PropertyInput& in) {
    std::vector<tween::Keyframe> keys;
    const auto& list = in.json();
    if (!list.is_array()) return in.fail("expected a list of [time, value] keys");
    for (const auto& k : list) {
      if (!k.is_array() || (k.size() != 2 && k.size() != 4)) return in.fail("a key is [time, value(, in, out)]");
      for (const auto& v : k)
        if (!v.is_number()) return in.fail("a key holds numbers only");
      tween::Keyframe key{k[0].get<float>(), k[1].get<float>()};
      if (k.size() == 4) {
        key.inTangent = k[2].get<float>();
        key.outTangent = k[3].get<float>();
      }
      keys.push_back(key);
    }
    c.*member = tween::Curve(std::move(keys));
    return true;
  };
}

}  // namespace tess::table::props
