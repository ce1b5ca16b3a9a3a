#pragma once
// The developer console: keeps the server link's developer messages (with the colour name "normal")
// while the client talks to the Test server, and nothing on any other. Nothing shows the list; a
// developer reads it in a debugger or a test. The live console is the one placed in a scene, or,
// when there is none, one made on a node "DebugConsoleController" that survives scene loads, at the
// first kept message. The list keeps the newest kMaxMessages messages. Main thread only.

#include <cstddef>
#include <string>
#include <vector>

#include "shell/singleton.h"

namespace tess::shell {

class DebugConsole : public Singleton<DebugConsole> {
 public:
  static constexpr std::size_t kMaxMessages = 1000;
  static constexpr const char* kControllerName = "DebugConsoleController";

  static void Log(std::string message);

  // Parallel lists, oldest first.
  std::vector<std::string> messages;
  std::vector<std::string> colors;

 private:
  void append(std::string message, std::string color);
};

// Sends the server link's developer messages to DebugConsole::Log (once at start-up).
void ConnectDeveloperMessages();
void DisconnectDeveloperMessages();

}  // namespace tess::shell
