// Widget look-up for the screens.
#include "screens/ScreenWidgets.h"

#include "platform/base/Console.h"

SceneObject* ScreenWidgets::Node(const std::string& path) const {
  // Without a root even the empty path gives null, so that case is logged as a missing node too.
  SceneObject* node = !root ? nullptr : path.empty() ? root : root->FindOrNull(path);
  if (!node) LogError("no node at \"" + path + "\"");
  return node;
}

void ScreenWidgets::LogError(const std::string& message) const { Console::LogError(screenName + ": " + message); }
