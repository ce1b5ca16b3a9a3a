#pragma once
// The chest popups' shared animations and waits, in seconds, in one place (the wheel's prize and
// the added resources open, blow their chest and close alike). Each class names its own
// constants after these; what only one class uses stays a constant of that class.

namespace tess::rewards::durations {

// ---- a chest popup opens ----
inline constexpr float kPopupOpen = 0.5f;    // the background darkens and the window grows and turns in
inline constexpr float kRibbonDelay = 0.3f;  // the ribbon follows the window this long after it starts
inline constexpr float kRibbonGrow = 0.5f;   // and grows
inline constexpr float kChestDelay = 0.1f;   // the chest follows the ribbon
inline constexpr float kShakeDelay = 0.8f;   // and starts to shake after this

// ---- the chest opens and the popup closes ----
inline constexpr float kChestBlow = 1.25f;        // the chest blows open before its prize shows
inline constexpr float kPrizeTextRise = 0.8f;     // a prize's amount rises out of the chest
inline constexpr float kPopupCloseDelay = 1.0f;   // the popup stays this long after its prize went
inline constexpr float kPopupClose = 0.3f;        // and fades and shrinks away

}  // namespace tess::rewards::durations
