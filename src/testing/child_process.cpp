/*
 * Launches a program with fork and exec, reads its stdout by the line, and ends and reaps it.
 * exitStatus() is the hub: cpuSeconds(), waitForExit() and terminate() learn through it whether
 * the child has ended, and it stores the result in status_ because a child can be reaped only
 * once. readLine() works apart from that, on the stdout pipe and the bytes held in pending_. The
 * destructor goes through terminate(), so the child does not outlive the object.
 */
#include "testing/child_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <thread>

#include <fmt/format.h>

namespace tess::testing {
namespace {

using Clock = std::chrono::steady_clock;

// The -1 makes a second call do nothing, and tells readLine() that the stream is over.
void closeFd(int& fd) {
  if (fd >= 0) ::close(fd);
  fd = -1;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& argv, const std::map<std::string, std::string>& environment) {
  if (argv.empty()) throw std::invalid_argument("ChildProcess: no program");
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  // The child's environment is made here: between fork and exec nothing may allocate.
  std::vector<std::string> variables;
  for (char** e = environ; *e; ++e) {
    const std::string entry = *e;
    // Compares only the name: "PATH=/bin" is looked up as "PATH". Leaving overridden entries out
    // keeps each of those names from appearing twice in the child's environment.
    if (!environment.contains(entry.substr(0, entry.find('=')))) variables.push_back(entry);
  }
  for (const auto& [name, value] : environment) variables.push_back(name + "=" + value);
  // Pointers are taken only now that variables has stopped growing; a later push_back could move
  // the strings and leave envp dangling.
  std::vector<char*> envp;
  envp.reserve(variables.size() + 1);
  for (auto& v : variables) envp.push_back(v.data());
  envp.push_back(nullptr);

  int in[2];
  int out[2];
  // O_CLOEXEC closes these descriptors at exec, while the dup2 copies on stdin and stdout stay
  // open. Without it the child would keep a write end of its own stdin and never see end of file
  // there.
  if (::pipe2(in, O_CLOEXEC) != 0) throw std::runtime_error(fmt::format("pipe: {}", std::strerror(errno)));
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(in[0]);
    ::close(in[1]);
    throw std::runtime_error(fmt::format("pipe: {}", std::strerror(errno)));
  }
  const pid_t parent = ::getpid();
  pid_ = ::fork();
  if (pid_ < 0) {
    // Saved first, as close() may overwrite errno.
    const int error = errno;
    for (int fd : {in[0], in[1], out[0], out[1]}) ::close(fd);
    throw std::runtime_error(fmt::format("fork: {}", std::strerror(error)));
  }
  if (pid_ == 0) {
    // Only async-signal-safe calls between fork and exec.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (::getppid() != parent) ::_exit(127);  // the parent died before prctl took effect
    ::dup2(in[0], STDIN_FILENO);
    ::dup2(out[1], STDOUT_FILENO);
    ::execvpe(args[0], args.data(), envp.data());
    ::_exit(127);
  }
  ::close(in[0]);
  ::close(out[1]);
  stdinFd_ = in[1];
  stdoutFd_ = out[0];
}

ChildProcess::~ChildProcess() { terminate(); }

// One deadline covers the whole line, however many reads it takes. If "ab" and then "c\nd" arrive,
// this call returns "abc" and "d" waits in pending_. A last piece without a newline is not
// returned.
std::optional<std::string> ChildProcess::readLine(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  for (;;) {
    if (const auto newline = pending_.find('\n'); newline != std::string::npos) {
      std::string line = pending_.substr(0, newline);
      pending_.erase(0, newline + 1);
      return line;
    }
    if (stdoutFd_ < 0) return std::nullopt;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    // Also keeps a negative value from poll(), which would take it as no time limit.
    if (left.count() <= 0) return std::nullopt;
    pollfd p{stdoutFd_, POLLIN, 0};
    const int ready = ::poll(&p, 1, static_cast<int>(left.count()));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) return std::nullopt;
    char buffer[4096];
    const ssize_t n = ::read(stdoutFd_, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      // The next turn finds no newline and a closed descriptor, and returns nullopt.
      closeFd(stdoutFd_);
      continue;
    }
    pending_.append(buffer, static_cast<std::size_t>(n));
  }
}

// The value is the raw wait status, not the exit code: a child that calls exit(1) gives 256, so
// read it with WIFEXITED and WEXITSTATUS.
std::optional<int> ChildProcess::exitStatus() {
  if (status_ || pid_ <= 0) return status_;
  int status = 0;
  rusage usage{};
  if (::wait4(pid_, &status, WNOHANG, &usage) == pid_) {
    status_ = status;
    auto seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; };
    finalCpuSeconds_ = seconds(usage.ru_utime) + seconds(usage.ru_stime);
  }
  return status_;
}

std::optional<double> ChildProcess::cpuSeconds() {
  if (pid_ <= 0) return std::nullopt;
  if (exitStatus()) return finalCpuSeconds_;
  // /proc/<pid>/stat: the command is in parentheses and may hold spaces; utime and stime are the
  // 12th and 13th fields after it, in clock ticks.
  std::FILE* file = std::fopen(fmt::format("/proc/{}/stat", pid_).c_str(), "r");
  if (!file) return std::nullopt;
  char buffer[1024];
  const std::size_t n = std::fread(buffer, 1, sizeof buffer - 1, file);
  std::fclose(file);
  buffer[n] = 0;
  // The last parenthesis is sought because the command may itself contain ')'.
  const char* rest = std::strrchr(buffer, ')');
  if (!rest) return std::nullopt;
  unsigned long long utime = 0, stime = 0;
  if (std::sscanf(rest + 1, " %*c %*d %*d %*d %*d %*d %*u %*u %*u %*u %*u %llu %llu", &utime, &stime) != 2) return std::nullopt;
  // With 100 ticks a second, utime 150 and stime 50 give 2.0 seconds.
  return static_cast<double>(utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!exitStatus() && Clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds{5});
  // Asks once more, so an exit during the last sleep still counts.
  return exitStatus();
}

void ChildProcess::terminate(std::chrono::milliseconds grace) {
  // Closed before the signal, so a child blocked on reading stdin gets end of file.
  closeFd(stdinFd_);
  if (pid_ > 0 && !exitStatus()) {
    ::kill(pid_, SIGTERM);
    if (!waitForExit(grace)) {
      ::kill(pid_, SIGKILL);
      int status = 0;
      while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
      }
      status_ = status;
    }
  }
  closeFd(stdoutFd_);
}

}  // namespace tess::testing
