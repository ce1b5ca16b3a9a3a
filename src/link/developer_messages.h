#pragma once
// The few diagnostic texts the server link leaves for developers (the system version it read, a
// failed guest sign-in). They go to the sink the shell installs, its developer console, which keeps
// them only while the client talks to the Test server; without a sink they are dropped. Main
// thread only.

#include <functional>
#include <string>

namespace tess::link {

using DeveloperMessageSink = std::function<void(std::string message)>;

// Null removes the sink.
void SetDeveloperMessageSink(DeveloperMessageSink sink);
void DeveloperMessage(std::string message);

}  // namespace tess::link
