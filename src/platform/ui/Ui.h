// The UI toolkit: canvases scaled from a 720×1280 reference, rect transforms, images, texts, buttons,
// sliders, digit input fields, scroll views, canvas groups, masks and particle effects, drawn after the
// world and fed by the pointer through the UI system; tweens of widgets; screens from templates under
// assets/ui/.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Image.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RaysGraphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/UIParticleSystem.h"
#include "platform/ui/UiLayout.h"
#include "platform/ui/UiRegistration.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTemplates.h"
#include "platform/ui/UiTweens.h"
