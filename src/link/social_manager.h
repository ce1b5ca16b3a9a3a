#pragma once
// The social networks' sign-in: the entry points of the login panel and of the start-up sign-in
// for OK, Facebook and VK, the social network's log-out, and the hand-over of a network's access
// token to the server's social sign-in. Main thread only.

namespace tess::link {

class SocialManager {
 public:
  static SocialManager* instance();
  // The current social sign-in is Facebook.
  static bool IsFB;

  // Logs out of Facebook when the session signed in through it.
  void LogOut();
};

}  // namespace tess::link
