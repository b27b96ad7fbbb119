// Registers the UI toolkit's component types with the template registry under their type names:
// Canvas, RectTransform, CanvasGroup, RectMask2D, Image, Text, Button, Slider, InputField, UIParticleSystem,
// ScrollRect.
#pragma once

void RegisterUiToolkitComponents();
