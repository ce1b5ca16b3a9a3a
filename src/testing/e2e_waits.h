#pragma once
// The waits of the end-to-end tests, said by what they wait for. A test that waits for an animation
// or a timer of the client names the client's own duration (shell/durations.h, table/durations.h or
// the owning view's constant) and passes it to `past`, so that the test follows when the client's
// timing changes instead of holding a copy of the number.

namespace tess::testing {

// The frames after a duration ends: the one that ends it and the one that acts on its end.
inline constexpr double kSettle = 0.1;

// Long enough for an animation or a timer of `seconds` to have ended and been acted on.
constexpr double past(double seconds) { return seconds + kSettle; }

// Past `seconds` and `settles` settles more: where the end of the animation starts what the test
// looks at next (a request it sends, a reply drawn, the next step of a queue), those frames let it
// land; the network runs between frames.
constexpr double past(double seconds, int settles) { return past(seconds) + settles * kSettle; }

// Frames for what a tap shows at once, with no animation (a panel switched on, a page filled, a
// text rewritten): the frame that acts on the tap and the one that draws it.
inline constexpr double kFrames = kSettle;

// Past a duration and what its end starts (a handler's own short tween, the next screen's first
// frames, input coming back), for a test that then taps or photographs the screen: three settles.
constexpr double wellPast(double seconds) { return past(seconds, 2); }

// One frame of the tests' 60 a second, for a wait that only lets the next frame run.
inline constexpr double kFrame = 1.0 / 60.0;

// The client's time a test gives a reply already on its way (or an answer the test expects not to
// change anything) to arrive and be handled: the network runs in real time, a frame or two of it a
// millisecond, so this is a window of the test, not a duration of the client.
inline constexpr double kReplyWindow = 0.5;

// The frames a test gives what a tap changes at once (a text, a node shown or hidden) to be laid
// out and drawn before it looks or takes a screenshot: the test's own margin, not a client duration.
inline constexpr double kLayoutSettle = 0.3;

}  // namespace tess::testing
