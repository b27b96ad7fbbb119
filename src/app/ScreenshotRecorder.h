// Saves what a player sees at the moments that matter: a PNG each time a screen opens (once its opening
// animation has settled) and one at each level's win and loss. Used with --screenshot-dir to look over the
// whole game after a bot run; the files are numbered in the order they were taken.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

class ScreenshotRecorder : public Component {
 public:
  // The folder the PNGs go to; created when missing.
  std::string folder;
  // Seconds (real time) between a screen opening and its picture.
  float settleSeconds = 1.0f;

  // Asks for a picture under `label` after `delay` seconds (real time), of a moment a tool wants to see
  // beyond the screens.
  void Picture(const std::string& label, double delay = 0) { Queue(label, delay, false); }

  // The files written so far, in order.
  const std::vector<std::string>& Written() const { return written; }

 protected:
  void Update() override;

 private:
  struct Pending {
    std::string label;
    double due;
    bool managedScreen;  // a screen of the screen manager: dropped when it closed before its picture
  };
  void Queue(const std::string& label, double delay, bool managedScreen);
  void WatchScreens();
  void WatchOutcome();

  std::map<std::string, bool> wasShown;
  std::vector<Pending> pending;
  std::string drawnLabel;  // asked to be drawn this frame; saved on the next
  std::vector<std::string> written;
  int counter = 0;
  int lastOutcome = 0;
};
