#pragma once
// A virtual X display for tests of the real window: an Xvfb server of its own on a display number
// it picks free itself, and what a test does there as a person would: find the window of a process,
// click into it with the real pointer (xdotool, through the X test extension), read its pixels.
//
//   tess::testing::VirtualDisplay display(1280, 720);            // throws with the reason if Xvfb is missing
//   ChildProcess app({path}, {{"DISPLAY", display.name()}});
//   auto window = display.waitForWindow(app.pid(), 20s);
//   display.click(*window, 640, 360);
//   auto pixels = display.capture(*window);

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace tess::testing {

class ChildProcess;

class VirtualDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A window's pixels, rows top to bottom, 4 bytes (R, G, B, A = 255) per pixel.
struct WindowPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgba;
};

class VirtualDisplay {
 public:
  // Starts Xvfb with one screen of width x height at 24 bits. Throws VirtualDisplayError with the
  // reason when Xvfb or xdotool is not installed or the server is not up within `timeout`.
  VirtualDisplay(int width, int height, std::chrono::milliseconds timeout = std::chrono::milliseconds{15000});
  ~VirtualDisplay();
  VirtualDisplay(const VirtualDisplay&) = delete;
  VirtualDisplay& operator=(const VirtualDisplay&) = delete;

  // ":N", for DISPLAY.
  const std::string& name() const { return name_; }

  // The visible window of process `pid` once it is mapped; nullopt when none came within `timeout`.
  std::optional<unsigned long> waitForWindow(pid_t pid, std::chrono::milliseconds timeout) const;
  // Moves the pointer to (x, y) in the window's coordinates and clicks the left button there.
  // Throws VirtualDisplayError when xdotool fails.
  void click(unsigned long window, int x, int y) const;
  // Types `text` on the keyboard, as a person would, into whatever has the focus (the window under
  // the pointer). Throws VirtualDisplayError when xdotool fails.
  void type(const std::string& text) const;
  // The window's pixels as the server shows them; nullopt (with the reason in `error`) when they
  // cannot be read.
  std::optional<WindowPixels> capture(unsigned long window, std::string* error = nullptr) const;

 private:
  std::unique_ptr<ChildProcess> server_;
  std::string name_;
};

// The program's path when it is in PATH, "" otherwise.
std::string findProgram(const std::string& name);

}  // namespace tess::testing
