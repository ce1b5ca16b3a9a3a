/*
 * Runs Xvfb as a child process and works on its windows from outside. Finding, clicking and typing
 * are short xdotool runs made by runCommand, which passes the display in DISPLAY; capture opens an
 * Xlib connection of its own. The constructor learns the display's name from the server's first
 * output line, and the other operations depend on that name. Captures take turns under one mutex,
 * because Xlib has a single error handler for the whole process.
 */
#include "testing/virtual_display.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <sstream>
#include <thread>

#include <fmt/format.h>

#include "testing/child_process.h"

namespace tess::testing {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// Runs a short command and returns its stdout lines; nullopt when it did not end within `timeout`
// or ended with a failure status.
std::optional<std::vector<std::string>> runCommand(const std::vector<std::string>& argv, const std::string& display,
                                                   milliseconds timeout) {
  ChildProcess child(argv, {{"DISPLAY", display}});
  // One deadline covers both the output and the exit, so a command that prints many lines gets no
  // extra time.
  const auto deadline = Clock::now() + timeout;
  std::vector<std::string> lines;
  for (;;) {
    const auto left = std::chrono::duration_cast<milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) return std::nullopt;
    auto line = child.readLine(left);
    if (!line) break;
    lines.push_back(*line);
  }
  const auto status = child.waitForExit(std::chrono::duration_cast<milliseconds>(deadline - Clock::now()));
  // Lines printed before a failure are dropped. A signal or a nonzero exit status gives nullopt,
  // which is not the same as the empty list of a command that succeeded silently.
  if (!status || !WIFEXITED(*status) || WEXITSTATUS(*status) != 0) return std::nullopt;
  return lines;
}

// Xlib's default error handler ends the process; a capture of a window that went away must fail
// instead. Errors are counted while a capture runs.
std::mutex xErrorMutex;
// Guarded by xErrorMutex and set to zero at the start of each capture.
int xErrors = 0;
int countXError(Display*, XErrorEvent*) {
  ++xErrors;
  return 0;
}

// Counts the zero bits below a colour mask: 0xff00 gives 8. Testing the mask itself ends the loop
// for a zero mask, which gives 0.
int channelShift(unsigned long mask) {
  int shift = 0;
  while (mask && !(mask & 1)) {
    mask >>= 1;
    ++shift;
  }
  return shift;
}

}  // namespace

std::string findProgram(const std::string& name) {
  const char* path = std::getenv("PATH");
  std::stringstream dirs(path ? path : "/usr/bin:/bin");
  std::string dir;
  while (std::getline(dirs, dir, ':')) {
    // By convention an empty PATH entry means the current directory; it is not searched here.
    if (dir.empty()) continue;
    const auto candidate = std::filesystem::path(dir) / name;
    if (::access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return {};
}

VirtualDisplay::VirtualDisplay(int width, int height, milliseconds timeout) {
  for (const char* program : {"Xvfb", "xdotool"})
    if (findProgram(program).empty())
      throw VirtualDisplayError(fmt::format("{} is not installed (scripts/setup installs xvfb and xdotool)", program));
  // -displayfd: the server takes the first free display number and writes it to our pipe when ready.
  server_ = std::make_unique<ChildProcess>(std::vector<std::string>{
      "Xvfb", "-displayfd", "1", "-screen", "0", fmt::format("{}x{}x24", width, height), "-nolisten", "tcp", "-noreset"});
  // Descriptor 1 is the server's stdout, so the number arrives as a line there: "99" becomes
  // ":99".
  auto number = server_->readLine(timeout);
  if (!number || number->empty()) {
    // The destructor does not run when the constructor throws, so the server is ended here.
    server_->terminate();
    throw VirtualDisplayError(fmt::format("Xvfb did not report a display within {} ms", timeout.count()));
  }
  name_ = ":" + *number;
}

VirtualDisplay::~VirtualDisplay() {
  if (server_) server_->terminate();
}

std::optional<unsigned long> VirtualDisplay::waitForWindow(pid_t pid, milliseconds timeout) const {
  const auto deadline = Clock::now() + timeout;
  while (Clock::now() < deadline) {
    auto lines = runCommand({"xdotool", "search", "--onlyvisible", "--pid", std::to_string(pid)}, name_, milliseconds{5000});
    // With several matches the first one printed is taken. A failed search and an empty one both
    // lead to another try after 100 ms, until the deadline.
    if (lines && !lines->empty()) return std::stoul(lines->front());
    std::this_thread::sleep_for(milliseconds{100});
  }
  return std::nullopt;
}

void VirtualDisplay::click(unsigned long window, int x, int y) const {
  // No --sync: it waits for the pointer to move, forever when it is at that point already (a second
  // click on the same place). A short pause lets the window see the move before the press.
  const auto done = runCommand({"xdotool", "mousemove", "--window", std::to_string(window), std::to_string(x),
                                std::to_string(y), "sleep", "0.05", "click", "1"},
                               name_, milliseconds{10000});
  if (!done) throw VirtualDisplayError(fmt::format("xdotool could not click at {},{} in window {}", x, y, window));
}

void VirtualDisplay::type(const std::string& text) const {
  // The "--" keeps a text that begins with a dash from being read as an option. At 60 ms a key,
  // 300 characters need about 18 of the 20 seconds allowed.
  const auto done = runCommand({"xdotool", "type", "--delay", "60", "--", text}, name_, milliseconds{20000});
  if (!done) throw VirtualDisplayError(fmt::format("xdotool could not type \"{}\"", text));
}

std::optional<WindowPixels> VirtualDisplay::capture(unsigned long window, std::string* error) const {
  auto fail = [&](std::string why) -> std::optional<WindowPixels> {
    if (error) *error = std::move(why);
    return std::nullopt;
  };
  Display* x = XOpenDisplay(name_.c_str());
  if (!x) return fail("cannot open the display " + name_);
  // Held until the function returns, so no other capture can reset the counter or swap the handler
  // in between.
  std::lock_guard lock(xErrorMutex);
  xErrors = 0;
  auto previous = XSetErrorHandler(countXError);
  std::optional<WindowPixels> out;
  XWindowAttributes attributes{};
  XImage* image = nullptr;
  if (XGetWindowAttributes(x, window, &attributes) && attributes.width > 0 && attributes.height > 0)
    image = XGetImage(x, window, 0, 0, static_cast<unsigned>(attributes.width), static_cast<unsigned>(attributes.height),
                      AllPlanes, ZPixmap);
  // Waits until the server has handled the requests sent so far, so that a late error is counted
  // before xErrors is read and while countXError is still installed.
  XSync(x, False);
  if (image && xErrors == 0) {
    WindowPixels pixels;
    pixels.width = image->width;
    pixels.height = image->height;
    // The cast comes first so that the product is computed in size_t and not in int.
    pixels.rgba.resize(static_cast<std::size_t>(pixels.width) * pixels.height * 4);
    const int rs = channelShift(image->red_mask), gs = channelShift(image->green_mask), bs = channelShift(image->blue_mask);
    std::uint8_t* p = pixels.rgba.data();
    for (int row = 0; row < image->height; ++row)
      for (int col = 0; col < image->width; ++col) {
        // XGetPixel takes care of the image's byte order and pixel size. With a red mask of
        // 0xff0000 the value 0x336699 is masked to 0x330000 and shifted by 16 to 0x33.
        const unsigned long v = XGetPixel(image, col, row);
        *p++ = static_cast<std::uint8_t>((v & image->red_mask) >> rs);
        *p++ = static_cast<std::uint8_t>((v & image->green_mask) >> gs);
        *p++ = static_cast<std::uint8_t>((v & image->blue_mask) >> bs);
        *p++ = 255;
      }
    out = std::move(pixels);
  }
  if (image) XDestroyImage(image);
  const int errors = xErrors;
  XSetErrorHandler(previous);
  XCloseDisplay(x);
  if (!out) return fail(fmt::format("cannot read window {} ({} X errors)", window, errors));
  return out;
}

}  // namespace tess::testing
