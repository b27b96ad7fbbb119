// What game code uses of drawing: the renderer interface (immediate drawing, overlay passes, screenshots),
// the camera, and the sprite, text and shape components of the scene pass. The SDL backend itself
// (SdlRenderer.h) is for the app that opens the window.
#pragma once

#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShapeRenderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/render/TextRenderer.h"
