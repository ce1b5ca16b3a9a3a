#pragma once
// Where the lobby's panels and screens sit while they are off the screen, in the reference
// resolution's units (a screen 1920 wide). Next to the lobby's durations (durations.h).

namespace tess::shell::geometry {

inline constexpr float kScreenWidth = 1920.f;       // a sign-in panel waits one screen to the side
inline constexpr float kScreenAbove = 1400.f;       // a lobby screen leaves upward by this, and waits below by it
inline constexpr float kSubmenuAside = 2600.f;      // the room list waits this far to the right
inline constexpr float kUpperPanelRaised = 400.f;   // the upper panel rises by this over the room list
inline constexpr float kTableParked = 4000.f;       // the table waits this far off (on x and y) while the lobby shows

}  // namespace tess::shell::geometry
