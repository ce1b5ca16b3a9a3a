// The UI template loader, with every component and action the client registers, over any files.
// The input is split at lines of "---" into the templates fuzz/t0, fuzz/t1, ...; fuzz/t0 is built,
// and may include the others (or itself).

#include <string>

#include "app/template_names.h"
#include "fuzz_support.h"
#include "platform/scene/action_registry.h"
#include "platform/scene/component_registry.h"
#include "platform/scene/node.h"
#include "platform/scene/template_library.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tess;
  fuzz::installDiscardingLog();
  static const bool registered = [] {
    app::registerTemplateNames(scene::ComponentRegistry::global(), scene::ActionRegistry::global());
    return true;
  }();
  (void)registered;

  const auto& root = fuzz::scratchFolder("templates");
  fuzz::resetFolder(root);
  const auto files = fuzz::split(fuzz::asText(data, size), "\n---\n");
  for (std::size_t i = 0; i < files.size(); ++i) {
    std::string name = std::to_string(i);
    name.insert(0, 1, 't');
    name.append(".json");
    fuzz::writeFile(root / "fuzz" / name, files[i]);
  }

  scene::TemplateLibrary library(root, nullptr);
  scene::TemplateError error;
  std::unique_ptr<scene::Node> built = library.build("fuzz/t0", &error);
  if (!built) {
    TESS_FUZZ_CHECK(!error.message.empty());
  } else {
    TESS_FUZZ_CHECK(error.message.empty());
    // A template that built once builds again, the same.
    TESS_FUZZ_CHECK(library.build("fuzz/t0") != nullptr);
  }
  return 0;
}
