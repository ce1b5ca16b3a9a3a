#pragma once
// Named actions that UI templates bind to widget events: a button's click ("onClick") or a
// toggle's change ("onValueChanged") calls the actions listed there, e.g.
//   "onClick": {"action": "navigate", "argument": 2}
//   "onValueChanged": [{"action": "sound"}, {"action": "log", "argument": "on"}]
// Code registers the actions at start-up (ActionRegistry::global()). Loading a template checks
// every bound name and the type of its argument, so an unknown action is an error naming the file
// and the JSON path; at call time the action is looked up by name again.

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace tess::scene {

class Node;

struct ActionContext {
  Node& sender;                    // the node of the widget that fired
  const nlohmann::json& argument;  // null when the binding gives none
  bool value = false;              // a toggle's new state; false for clicks
};

// What the binding's "argument" must be.
enum class ActionArgument { None, Integer, Number, String, Boolean, Any };

class ActionRegistry {
 public:
  using Action = std::function<void(const ActionContext&)>;

  // Adds or replaces the action of that name.
  void add(std::string name, ActionArgument argument, Action action);
  void remove(std::string_view name);
  bool contains(std::string_view name) const { return actions_.find(name) != actions_.end(); }
  // The argument kind of an action, or nullptr for an unknown name.
  const ActionArgument* argumentOf(std::string_view name) const;
  std::vector<std::string> names() const;

  // Calls the action; false (logged) when there is none of that name.
  bool invoke(std::string_view name, const ActionContext& context) const;

  // Why `argument` does not fit the action's kind, or "" when it fits.
  static std::string checkArgument(ActionArgument kind, const nlohmann::json& argument);

  static ActionRegistry& global();

 private:
  struct Entry {
    ActionArgument argument;
    Action action;
  };
  std::map<std::string, Entry, std::less<>> actions_;
};

// One "action"/"argument" pair of a template.
struct ActionBinding {
  std::string action;
  nlohmann::json argument;
};

}  // namespace tess::scene
