#pragma once
// The tournament views find their parts, write texts and switch nodes through the views' shared
// helpers.

#include "shell/view_parts.h"

namespace tess::tournaments {
namespace parts = shell::parts;
}  // namespace tess::tournaments
