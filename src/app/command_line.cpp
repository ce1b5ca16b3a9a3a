/*
 * Turns the argument list into a CommandLine or a reason for refusing it, and writes the help
 * text. The list is read once from left to right, and the first bad argument ends the parse
 * without options, so a caller can't act on a half-read line. An option given twice keeps its last
 * value. Help is only a flag: parsing goes on, and a bad argument after it is still refused.
 */
#include "app/command_line.h"

#include <charconv>

#include <fmt/format.h>

namespace tess::app {
namespace {

#if TESSARINE_DEV_TOOLS
// A constant, where the parser and the help text can both test it, keeps the two in agreement
// about the option.
constexpr bool kDiagnosticsBuilt = true;
#else
constexpr bool kDiagnosticsBuilt = false;
#endif

// from_chars succeeds on a leading number and stops there, so the end has to be compared too:
// "12x" gives 12 but stops at the x and is refused. Empty text, a leading plus or space, and a
// number too large for int also give nothing.
std::optional<int> parseInt(std::string_view text) {
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

ParsedCommandLine parseCommandLine(const std::vector<std::string_view>& args) {
  CommandLine cl;
  auto refuse = [](std::string message) { return ParsedCommandLine{std::nullopt, std::move(message)}; };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // Takes the next argument and moves i past it, so that the loop doesn't read the value as an
    // option. Whatever follows is taken, even text that starts with dashes; at the end of the list
    // there is nothing.
    auto value = [&]() -> std::optional<std::string_view> {
      if (i + 1 >= args.size()) return std::nullopt;
      return args[++i];
    };
    if (arg == "--headless") {
      cl.headless = true;
    } else if (arg == "--verbose") {
      cl.verbose = true;
    } else if (arg == "--frame-statistics") {
      cl.frameStatistics = true;
    } else if (arg == "--diagnostics") {
      if (!kDiagnosticsBuilt) {
        return refuse("--diagnostics: this build has no diagnostics overlay (only development builds have it)");
      }
      cl.diagnostics = true;
    } else if (arg == "--help" || arg == "-h") {
      cl.help = true;
    } else if (arg == "--screenshot" || arg == "--template" || arg == "--config") {
      auto v = value();
      // An empty value is refused because an empty string in CommandLine means that the option was
      // not given.
      if (!v || v->empty()) return refuse(fmt::format("{} needs a value", arg));
      (arg == "--screenshot" ? cl.screenshot : arg == "--template" ? cl.templateName : cl.configDir) = std::string(*v);
    } else if (arg == "--frames") {
      auto v = value();
      auto n = v ? parseInt(*v) : std::nullopt;
      if (!n || *n < 1) return refuse("--frames needs a whole number of frames, 1 or more");
      cl.frames = *n;
    } else if (arg == "--server-env") {
      auto v = value();
      auto n = v ? parseInt(*v) : std::nullopt;
      // The number is later cast to an environment, so the range is held here: 4 passes, 5 and -1
      // do not.
      if (!n || *n < 0 || *n > 4) return refuse("--server-env needs an environment number from 0 to 4");
      cl.serverEnv = *n;
    } else {
      return refuse(fmt::format("unknown argument '{}'", arg));
    }
  }
  return {cl, {}};
}

std::string usageText() {
  std::string text =
      "usage: tessarine [--headless] [--screenshot PATH] [--frames N] [--template NAME]\n"
      "                 [--server-env N] [--config DIR] [--verbose] [--frame-statistics]";
  text += kDiagnosticsBuilt ? " [--diagnostics]\n" : "\n";
  text +=
      "  --headless         draw off-screen with the software renderer (no display needed)\n"
      "  --screenshot PATH  write the frame as PNG once the scene has settled (or after\n"
      "                     --frames N), then exit\n"
      "  --frames N         stop after N frames\n"
      "  --template NAME    render one UI template (e.g. scenes/language) to --screenshot and exit;\n"
      "                     without --screenshot, show it live (its animations run)\n"
      "  --server-env N     server environment: 0 Live, 1 Test, 2 Local test server, 3, 4\n"
      "  --config DIR       read servers.json from DIR and keep the preferences there\n"
      "  --verbose          log Debug lines too (the log is at Info otherwise)\n"
      "  --frame-statistics log once a second the frames run and drawn and the share of the window\n"
      "                     they drew (in a window; for benchmarks)\n";
  if (kDiagnosticsBuilt) {
    text +=
        "  --diagnostics      the diagnostics overlay: tap the top-left corner three times for its menu\n";
  }
  return text;
}

}  // namespace tess::app
