// A short line told to the player over whatever is on screen ("No video available right now"): it takes no
// taps, changes nothing under it and goes by itself after a moment.
#pragma once

#include <string>

#include "platform/tween/TweenRef.h"
#include "screens/BaseUIMenu.h"

class Text;

class NoticePopup : public BaseUIMenu {
 public:
  // The screen's name, and the line told when a rewarded video was asked for and none was ready.
  static inline const char* const kScreenName = "Notice";
  static inline const char* const kNoVideo = "No video available right now";

  Text* message = nullptr;
  // Seconds (real time) the notice stays up.
  float seconds = 2;

  // initParams[0], a std::string, is the line to show; without it the last line stays.
  void Init(const UIParams& initParams) override;
  void Close() override;
  // Tells `line` through the screen manager; nothing when there is none.
  static void Tell(const std::string& line);

  // Fields: UILayer; "message" (node path of the text); "seconds".
  void ReadFields(const Fields& fields) override;

 private:
  std::string messagePath = "Message";
  TweenRef hideTween;
};
