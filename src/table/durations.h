#pragma once
// Every animation, wait and time limit of the table screen, in seconds, in one place. The views
// name their own constants after these; tests and the test server's pacing are checked against them.

namespace tess::table::durations {

// ---- seating ----
inline constexpr float kGreetingStep = 0.2f;  // the four "Hello" clouds, bottom, left, top, right, this far apart

// ---- the deal and the hand ----
inline constexpr float kDeal = 6.775f;               // the whole deal animation, to the last card on the arc
inline constexpr float kDeckDrop = 1.f;              // the deck comes down onto the table
inline constexpr float kDealSpread = 0.4f;           // a dealt card spreads beside the deck
inline constexpr float kDealExit = 0.4f;             // and flies to its seat
inline constexpr float kDealGatherAt = 4.7f;         // the player's eight cards gather from this time on
inline constexpr float kDealGather = 0.5f;           // taking this long
inline constexpr float kDealSpreadStep = 0.1f;       // between two cards spreading
inline constexpr float kDealExitStep = 0.01f;        // between two cards leaving
inline constexpr float kDealSpreadStarts[3] = {1.0f, 1.5f, 2.0f};  // each batch of eight spreads from
inline constexpr float kDealExitStarts[3] = {2.0f, 3.3f, 4.6f};    // and leaves from
inline constexpr float kHandFan = 0.5f;              // the hand fans out on the low arc (and a reset hand moves back)
inline constexpr float kHandRiseDelay = 0.575f;      // the fanned hand rises to its arc after this
inline constexpr float kHandRise = 1.f;              // taking this long
inline constexpr float kCardRaise = 0.1f;            // a hand card lifts under the finger

// ---- tricks ----
inline constexpr float kTrickCollectWait = 0.75f;  // a closed trick stays on the board
inline constexpr float kTrickCollect = 0.5f;       // then flies to its winner
inline constexpr float kAnnouncedLift = 0.5f;      // an announced card slides outward
inline constexpr float kAnnouncedShown = 2.f;      // the cards of an announcement stay shown
inline constexpr float kLastTrickStrip = 1.f;      // the last trick's strip slides in or out

// ---- the seats ----
inline constexpr float kSignPunch = 0.18f;         // contra / recontra sign punch
inline constexpr float kBotSignHalf = 0.175f;      // each half of the bot sign's turn
inline constexpr float kSeatSpinnerTurn = 1.5f;    // one turn of a loading seat's spinner
inline constexpr float kPartnerMove = 0.3f;        // a seat moves during the partner choice
inline constexpr float kScoreStep = 0.05f;         // between two steps of a seat's counting score
inline constexpr float kBidRevealDelay = 1.f;      // a seat's bid circle grows after this
inline constexpr float kBidCircleGrow = 0.4f;      // to the number's width
inline constexpr float kBidCircleStep = 0.2f;      // each of the two steps of a capout's circle
inline constexpr float kNameBackgroundHide = 0.2f; // the name plate's background slides away

// ---- the turn's countdown ----
inline constexpr float kCountdownEndMargin = 0.03f;  // the countdown's usable time is the time-out minus this
inline constexpr float kCountdownWarning = 2.016f;   // the warning sound's length, played at the end
inline constexpr float kCountdownColour = 0.2f;      // the ring turns red
inline constexpr float kCountdownStopColour = 0.1f;  // and back when the turn ends

// ---- speech, emoji and chat ----
inline constexpr float kCloudContentFade = 0.25f;  // a speech cloud's content fades in
inline constexpr float kCloudContentHide = 0.15f;  // and out
inline constexpr float kCloudShadow = 0.5f;        // the cloud's shadow
inline constexpr float kEmojiPop = 0.4f;           // an emoji pops up
inline constexpr float kEmojiShown = 6.f;          // and stays
inline constexpr float kEmojiPanelSlide = 0.5f;    // the emoji panel slides in or out
inline constexpr float kChatPanelSlide = 0.5f;     // the chat panel slides in or out
inline constexpr float kChatCloudShow = 0.4f;      // a chat phrase's cloud opens
inline constexpr float kChatCloudHide = 0.2f;      // closes
inline constexpr float kChatCloudShown = 3.f;      // and stays open this long

// ---- panels around the table ----
inline constexpr float kBottomPanelSlide = 0.5f;    // the bottom panel slides in or out
inline constexpr float kMenuSettingsSlide = 0.5f;   // the settings button slides
inline constexpr float kMenuPanel = 0.5f;           // a menu panel opens or closes
inline constexpr float kAvatarMenuBadges = 0.25f;   // the level and contra badges shrink or grow with the avatar menu
inline constexpr float kAvatarMenuBid = 0.5f;       // the bid plate slides with the avatar menu
inline constexpr float kWaitingFadeIn = 0.5f;       // the waiting panel fades in
inline constexpr float kWaitingSpin = 1.5f;         // the waiting panel's ring turns
inline constexpr float kWaitingCircleTurn = 2.f;    // one turn of its circle
inline constexpr float kWaitingCircleFill = 1.f;    // its ring empties and fills again
inline constexpr float kWaitingClose = 1.25f;       // the waiting panel closes
inline constexpr float kPartnerSettingsSlide = 1.f; // the settings button slides away for the partner choice
inline constexpr float kPasswordCopied = 2.f;       // "copied" shows this long

// ---- the round and the game's end ----
inline constexpr float kScoreCountDelay = 5.f;     // the global score counts after the round's sheet
inline constexpr float kScoreCount = 2.f;          // for this long
inline constexpr float kGameEndStripsDelay = 6.f;  // the game end's strips come in after this
inline constexpr float kWonInfoBackground = 0.25f; // the round's sheet: its background
inline constexpr float kWonInfoSheetDelay = 0.3f;  // the sheet after the background
inline constexpr float kWonInfoSheetFade = 0.5f;   // fades in
inline constexpr float kWonInfoShown = 5.f;        // stays
inline constexpr float kWonInfoFadeOut = 0.5f;     // and fades out
inline constexpr float kGameEndSummaryPause = 6.5f;  // the end of the game waits this long before its summary
inline constexpr float kReplayCountdown = 10.f;      // the partner replay offer counts down
inline constexpr float kNextGameWait = 12.f;         // the new game offer waits
inline constexpr float kGameEndPanelSlide = 0.5f;    // the replay and new game panels slide

// The summary's timeline, step by step from its start (0, 0.5, 2, 2.5, 4, 5, 5.5, 8 s).
inline constexpr float kSummaryBackground = 0.5f;  // the background opens; then the score
inline constexpr float kSummaryScore = 1.5f;       // the score; then the chips
inline constexpr float kSummaryChips = 0.5f;       // the chips; then they fly
inline constexpr float kSummaryChipsFly = 1.5f;    // they fly; then their canvas closes
inline constexpr float kSummaryChipsGone = 1.0f;   // a pause; then the points
inline constexpr float kSummaryPoints = 0.5f;      // the points; then the experience flies
inline constexpr float kSummaryExperience = 2.5f;  // the experience; then everything leaves
inline constexpr float kSummarySlide = 0.5f;       // a summary panel slides
inline constexpr float kSummaryBox = 0.25f;        // the best score box opens
inline constexpr float kSummaryShareDelay = 1.f;   // the share button fades in after this
inline constexpr float kSummaryChipStep = 0.1f;    // between two flying chips
inline constexpr float kSummaryStarPop = 0.25f;    // a star pops
inline constexpr float kSummaryFly = 0.5f;         // a chip or the experience flies to the upper panel, and shrinks
inline constexpr float kSummaryFlyGrow = 0.2f;     // a flying chip grows first
inline constexpr float kSummaryFlyShrinkAt = 0.25f;  // and shrinks from here on
inline constexpr float kSummaryFlyFade = 0.2f;     // a flown chip or the experience fades at its target
inline constexpr float kSummaryBalanceCount = 0.5f;  // the balances count
inline constexpr float kSummaryPanelClose = 0.5f;    // the panel folds away
inline constexpr float kSummaryWinColour = 0.5f;     // the background takes the result's colour

// ---- popups of the table ----
inline constexpr float kFastGamePopup = 0.3f;    // the fast game offer opens or closes
inline constexpr float kFastGameEndFade = 0.5f;  // the fast game's end panel fades
inline constexpr float kTablePopupFade = 0.4f;   // a table popup fades in or out
inline constexpr float kSureLeaveFade = 0.5f;    // the leave question fades
inline constexpr float kInGameChipsStep = 0.25f; // each step of the in-game chips panel

}  // namespace tess::table::durations
