#pragma once
// Short synthesised clips standing in for the game's sound effects until recorded ones exist.
// Names: "Button Down", "Button Up", "Play Card", "Deal Cards", "Counter", "Recounter",
// "Tooltip Open", "Slide Short", "Gender Change", "Wheel Click", "Wheel Rotate" (made to loop),
// "Turn Warning" (the last two seconds of the local player's turn) and "Lobby Music" (a soft loop
// for the lobby).

#include <string_view>
#include <vector>

#include "platform/audio/clip.h"

namespace tess::audio {

// Every name above.
const std::vector<std::string_view>& synthesisedClipNames();
// The clip of that name, or nullptr for a name not in the list.
ClipPtr synthesiseClip(std::string_view name);

}  // namespace tess::audio
