// Screens by name: a screen is a template under assets/ui/ (ui/<Name>.json) whose nodes carry the UI
// components, built under a canvas node. Template::Load("ui/" + name) and Instantiate(parent) do the same;
// this names the folder once.
#pragma once

#include <string>

class SceneObject;

namespace UiTemplates {
// Builds ui/<name> under `parent` (a canvas node or any node below one); nullptr (logged) when missing.
SceneObject* Instantiate(const std::string& name, SceneObject* parent);
// Makes a root node with a Canvas (and a RectTransform) to build screens under.
SceneObject* CreateCanvas(const std::string& name = "Canvas", int sortingOrder = 0);
}  // namespace UiTemplates
