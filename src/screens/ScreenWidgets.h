// Finds a screen's authored widgets from the node paths of its template, once, and names every missing one
// in the log with the screen and the path, so that a broken template says what is wrong instead of
// leaving a button that silently does nothing.
#pragma once

#include <string>
#include <type_traits>
#include <utility>

#include "platform/scene/SceneObject.h"

class Button;
class Image;
class Text;
class RectTransform;

// What the log calls a widget of type T when its node lacks one ("no button at ...").
template <class T>
constexpr const char* WidgetKind() {
  if constexpr (std::is_same_v<T, Button>)
    return "button";
  else if constexpr (std::is_same_v<T, Image>)
    return "image";
  else if constexpr (std::is_same_v<T, Text>)
    return "text";
  else if constexpr (std::is_same_v<T, RectTransform>)
    return "rect";
  else
    return "widget";
}

class ScreenWidgets {
 public:
  // `screenName` starts every log line ("Win screen").
  ScreenWidgets(SceneObject* root, std::string screenName) : root(root), screenName(std::move(screenName)) {}

  // The node at `path` below the root; "" is the root itself. A missing node is logged.
  SceneObject* Node(const std::string& path) const;

  // The T on the node at `path`; a missing node, or a node without a T (logged as `what`), gives null.
  template <class T>
  T* Get(const std::string& path, const char* what = WidgetKind<T>()) const {
    return On<T>(Node(path), path, what);
  }

  // The T on `node`, a node already found at `path`; a null node (already logged) gives null silently, a
  // node without a T is logged. For a node that carries several widgets.
  template <class T>
  T* On(SceneObject* node, const std::string& path, const char* what = WidgetKind<T>()) const {
    if (!node) return nullptr;
    T* found = node->GetComponent<T>();
    if (!found) LogError(std::string("no ") + what + " at \"" + path + "\"");
    return found;
  }

  // For decoration a template may leave out: an empty path or a missing node gives null without a word;
  // a node that is there but lacks its T is still logged.
  template <class T>
  T* Optional(const std::string& path, const char* what = WidgetKind<T>()) const {
    SceneObject* node = path.empty() || !root ? nullptr : root->FindOrNull(path);
    return On<T>(node, path, what);
  }

  // Logs "<screen>: <message>".
  void LogError(const std::string& message) const;

 private:
  SceneObject* root;
  std::string screenName;
};
