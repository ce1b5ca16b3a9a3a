/*
 * Keeps a sorted map from action name to argument kind and callable. argumentOf() and
 * checkArgument() let a binding be checked beforehand, while invoke() looks the name up anew on
 * each call, so adding or removing an action takes effect for bindings that already exist.
 */
#include "platform/scene/action_registry.h"

#include "platform/core/log.h"
#include "platform/scene/node.h"

namespace tess::scene {

void ActionRegistry::add(std::string name, ActionArgument argument, Action action) {
  actions_[std::move(name)] = Entry{argument, std::move(action)};
}

void ActionRegistry::remove(std::string_view name) {
  if (auto it = actions_.find(name); it != actions_.end()) actions_.erase(it);
}

// The pointer leads into the map entry and stays valid until that name is removed; replacing the
// action changes the kind it points to.
const ActionArgument* ActionRegistry::argumentOf(std::string_view name) const {
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : &it->second.argument;
}

std::vector<std::string> ActionRegistry::names() const {
  std::vector<std::string> out;
  for (auto& [k, _] : actions_) out.push_back(k);
  return out;
}

bool ActionRegistry::invoke(std::string_view name, const ActionContext& context) const {
  auto it = actions_.find(name);
  // An empty callable counts as unregistered, as calling it would throw.
  if (it == actions_.end() || !it->second.action) {
    Log::error("ui action: '{}' bound on '{}' is not registered", name, context.sender.name());
    return false;
  }
  // The action may replace itself in the registry while it runs: call a copy.
  Action action = it->second.action;
  action(context);
  return true;
}

std::string ActionRegistry::checkArgument(ActionArgument kind, const nlohmann::json& a) {
  switch (kind) {
    case ActionArgument::None: return a.is_null() ? "" : "this action takes no argument";
    // Goes by how the JSON number was written: 2 passes, while 2.0 is parsed as floating point and
    // fails.
    case ActionArgument::Integer: return a.is_number_integer() ? "" : "the argument must be a whole number";
    case ActionArgument::Number: return a.is_number() ? "" : "the argument must be a number";
    case ActionArgument::String: return a.is_string() ? "" : "the argument must be a string";
    case ActionArgument::Boolean: return a.is_boolean() ? "" : "the argument must be true or false";
    case ActionArgument::Any: return "";
  }
  return "";
}

ActionRegistry& ActionRegistry::global() {
  static ActionRegistry registry;
  return registry;
}

}  // namespace tess::scene
