#pragma once
// The lobby's animations and waits, in seconds, in one place (the table's are in table/durations.h).
// The views name their own constants after these; the test server's pacing is checked against them.

namespace tess::shell::durations {

// ---- the lobby's panels and screens ----
inline constexpr float kPanelMove = 0.5f;          // a sign-in panel slides in or out
inline constexpr float kScreenMove = 0.5f;         // a lobby screen slides in or out
inline constexpr float kScreenEnterDelay = 0.15f;  // the new screen follows the old one by this
inline constexpr float kScreenAfterSubmenu = 0.45f; // the room and tournament screens wait for the sub-menu's slide
inline constexpr float kUpperPanelSlide = 0.45f;   // the upper panel slides
inline constexpr float kSubmenuSlide = 0.45f;      // the room list slides over the game pick
inline constexpr float kSubmenuBack = 0.5f;        // and back
inline constexpr float kSubmenuFade = 0.15f;       // a sub-menu fades out, and in
inline constexpr float kSubmenuFadeDelay = 0.15f;  // after this
inline constexpr float kSubmenu1Reappear = 0.25f;  // the game pick fades back in this long after it faded out
inline constexpr float kSubmenu2Reappear = 0.3f;   // the room list likewise

// ---- the lobby into the table and back ----
inline constexpr float kToTableDelay = 1.f;  // the screen starts to darken this long after a table is allowed
inline constexpr float kScreenFade = 0.6f;   // the screen darkens or clears

// ---- the room carousel ----
inline constexpr float kCarouselIntroWait = 0.6f;    // the carousel waits before its intro scroll
inline constexpr float kCarouselIntroScroll = 1.5f;  // the intro scroll to the first room
inline constexpr float kCarouselIntroSettle = 0.4f;  // and settles before the focus

// ---- popups and widgets ----
inline constexpr float kPopupFade = 0.4f;              // a fading popup or screen (sign-in failure, registration, settings, blocked user)
inline constexpr float kTabSlide = 0.5f;               // a tab page slides one width aside or back
inline constexpr float kScrollSpring = 0.7f;           // a scroll list springs back
inline constexpr float kUpperPanelFade = 0.5f;         // the upper panel fades
inline constexpr float kUpperPanelXp = 1.f;            // the experience bar fills
inline constexpr float kUpperPanelLevelUp = 0.25f;     // the level pops
inline constexpr float kChipCount = 2.f;               // a chip counter counts
inline constexpr float kCarouselFocus = 0.5f;          // a room card comes into focus
inline constexpr float kGuestGenderSwitch = 0.4f;      // the guest's gender pictures change places
inline constexpr float kFlowSlide = 0.75f;             // a flow page slides
inline constexpr float kOverlayShown = 2.0f;           // a toast stays
inline constexpr float kOverlayFade = 0.2f;            // and fades
inline constexpr float kMusicFadeIn = 5.f;             // the music fades in
inline constexpr float kTableSearch = 5.f;             // the waiting screen of a table search
inline constexpr float kFriendsBuyAgainDelay = 7.f;    // a friends table's ticket can be bought again after this
inline constexpr float kVipGoldDelay = 1.f;            // the VIP gold counts after this
inline constexpr float kConfigRetry = 5.f;             // the game configuration is asked for again after this

// ---- time limits ----
inline constexpr double kConnectionTimeout = 7.0;      // the connection watchdog gives up on a silent socket
inline constexpr double kReconnectAttemptDelay = 1.0;  // between two reconnection attempts

}  // namespace tess::shell::durations
