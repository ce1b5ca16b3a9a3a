// tessarine: the desktop client.

#include <cstdio>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "app/command_line.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> args(argv + 1, argv + argc);
  auto parsed = tess::app::parseCommandLine(args);
  // Bad arguments print the error and usage to stderr and exit with 2; requested help goes to
  // stdout with 0, so a calling script can tell them apart.
  if (!parsed.options) {
    std::fprintf(stderr, "tessarine: %s\n%s", parsed.error.c_str(), tess::app::usageText().c_str());
    return 2;
  }
  if (parsed.options->help) {
    std::fputs(tess::app::usageText().c_str(), stdout);
    return 0;
  }
  return tess::app::run(*parsed.options);
}
