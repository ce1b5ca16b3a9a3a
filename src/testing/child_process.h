#pragma once
// A child process with pipes to its stdin and stdout; stderr stays the parent's. The child gets
// SIGTERM when the parent dies, and its stdin pipe closes then too.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tess::testing {

class ChildProcess {
 public:
  // Runs argv[0] (looked up in PATH) with the arguments, in this process's environment with the
  // variables of `environment` set on top (replacing ones of the same name). Throws
  // std::runtime_error when it cannot.
  explicit ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment = {});
  // Terminates the child (see terminate()) when it still runs.
  ~ChildProcess();
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  pid_t pid() const { return pid_; }

  // The next line of the child's stdout without its newline; nullopt when the child closed its
  // stdout or `timeout` passed first.
  std::optional<std::string> readLine(std::chrono::milliseconds timeout);

  // The exit status when the child has ended (reaped), nullopt while it runs.
  std::optional<int> exitStatus();

  // The processor time the child has used, all its threads, user and system, in seconds: read from
  // /proc while it runs, its final figure once it has ended. nullopt when it cannot be read.
  std::optional<double> cpuSeconds();

  // Waits up to `timeout` for the child to end; its exit status, nullopt when it still runs.
  std::optional<int> waitForExit(std::chrono::milliseconds timeout);

  // SIGTERM, up to `grace` for the child to end, then SIGKILL; always reaps it.
  void terminate(std::chrono::milliseconds grace = std::chrono::milliseconds{3000});

 private:
  pid_t pid_ = -1;
  int stdinFd_ = -1;
  int stdoutFd_ = -1;
  std::string pending_;
  std::optional<int> status_;
  double finalCpuSeconds_ = 0;
};

}  // namespace tess::testing
