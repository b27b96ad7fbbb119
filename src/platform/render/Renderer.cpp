// Backend-independent parts of the renderer: overlay pass bookkeeping and convenience drawing calls.
#include "platform/render/Renderer.h"

#include <algorithm>
#include <memory>

namespace {
uint32_t nextSerial = 1;
}

Renderer::Renderer() : serial(nextSerial++) {}
Renderer::~Renderer() = default;

void Renderer::DrawSprite(TextureId texture, const Rect& destination, Color tint, DrawOrder order) {
  const Vec2 quad[4] = {{destination.x, destination.y},
                        {destination.x + destination.w, destination.y},
                        {destination.x + destination.w, destination.y + destination.h},
                        {destination.x, destination.y + destination.h}};
  QueueSprite(texture, Rect{}, quad, tint, order);
}

Renderer::PassId Renderer::AddOverlayPass(std::function<void(Renderer&)> pass) {
  PassId id = nextPassId++;
  passes.push_back(std::make_unique<Pass>(Pass{id, std::move(pass)}));
  return id;
}

void Renderer::RemoveOverlayPass(PassId id) {
  for (auto& p : passes)
    if (p->id == id) p->id = 0;
  if (runningPasses == 0) {
    passes.erase(std::remove_if(passes.begin(), passes.end(), [](const auto& p) { return p->id == 0; }), passes.end());
  } else {
    passRemoved = true;
  }
}

bool Renderer::IsLastOverlayPass(PassId id) const {
  for (auto it = passes.rbegin(); it != passes.rend(); ++it)
    if ((*it)->id != 0) return (*it)->id == id;
  return false;
}

void Renderer::RunOverlayPasses() {
  ++runningPasses;
  // Indexing, not iterators: a pass may add another pass, which then runs in this same frame.
  for (size_t i = 0; i < passes.size(); ++i) {
    // Each pass lives on the heap, so it stays put while a call adds passes; removals wait until the end.
    Pass& pass = *passes[i];
    if (pass.id == 0) continue;
    pass.draw(*this);
    Flush();
  }
  if (--runningPasses == 0 && passRemoved) {
    passRemoved = false;
    passes.erase(std::remove_if(passes.begin(), passes.end(), [](const auto& p) { return p->id == 0; }), passes.end());
  }
}
