/*
 * Takes messages from the link's sink, drops them unless the settings report developer mode, and
 * appends the rest to the live console. The console is looked up for each message that passes, and
 * created on first need in the persistent scene; without a world the message is lost with a
 * warning.
 */
#include "shell/debug_console.h"

#include "link/developer_messages.h"
#include "link/settings.h"
#include "platform/core/log.h"
#include "platform/scene/world.h"

namespace tess::shell {
namespace {

DebugConsole* liveConsole() {
  if (DebugConsole* c = DebugConsole::Instance()) return c;
  scene::World* world = scene::World::current();
  if (!world) {
    tess::Log::warning("developer console: no world to keep messages in");
    return nullptr;
  }
  return world->persistentScene().createRoot(DebugConsole::kControllerName)->addComponent<DebugConsole>();
}

}  // namespace

void DebugConsole::Log(std::string message) {
  const link::Settings* settings = link::Settings::instance();
  if (!settings || !settings->devMode()) return;
  if (DebugConsole* console = liveConsole()) console->append(std::move(message), "normal");
}

void DebugConsole::append(std::string message, std::string color) {
  // Trims before appending: at 1000 stored messages, 1000 - 1000 + 1 = 1 goes, and the push brings
  // the list back to 1000. Both lists lose the same count, so an index still names one message and
  // its colour.
  if (messages.size() >= kMaxMessages) {
    const auto drop = static_cast<std::ptrdiff_t>(messages.size() - kMaxMessages + 1);
    messages.erase(messages.begin(), messages.begin() + drop);
    colors.erase(colors.begin(), colors.begin() + drop);
  }
  messages.push_back(std::move(message));
  colors.push_back(std::move(color));
}

void ConnectDeveloperMessages() {
  link::SetDeveloperMessageSink([](std::string message) { DebugConsole::Log(std::move(message)); });
}

void DisconnectDeveloperMessages() { link::SetDeveloperMessageSink(nullptr); }

}  // namespace tess::shell
