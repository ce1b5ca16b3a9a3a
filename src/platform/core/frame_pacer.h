#pragma once
// The pace of a window loop: at most one frame per refresh of the display, whether or not the
// display's vsync holds the loop back. Pure arithmetic on clock readings; the loop does the sleeping.

namespace tess {

class FramePacer {
 public:
  // `framesPerSecond`: the display's refresh rate; 0, negative or absurd (above 1000) counts as 60.
  explicit FramePacer(double framesPerSecond);

  double period() const { return period_; }

  // Call when a frame begins at `now` (seconds on the loop's clock). Returns the earliest time the
  // next frame may begin. A loop on schedule keeps a fixed grid, so waking a little late does not
  // lower the rate; a frame that began more than half a period behind (a long frame, an idle wait)
  // starts the grid anew, so frames never bunch up to catch up.
  double frameBegan(double now);

 private:
  double period_;
  double slot_ = 0.0;  // when the frame that began last was due
  bool started_ = false;
};

}  // namespace tess
