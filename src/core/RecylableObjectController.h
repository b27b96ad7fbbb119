// Base of every pooled scene object: remembers the template it was cloned from, knows whether it is out of
// the pool, and can give itself back (by hand, or after a set time when spawned).
#pragma once

#include <string>

#include "platform/scene/Component.h"

class RecylableObjectController : public Component {
 public:
  // Set per template when authored: return to the pool timeAutoRecyle seconds (game time) after each spawn.
  bool isAutoRecyle = false;
  float timeAutoRecyle = 0;

  bool IsAvailable() const { return isAvailabe; }
  const std::string& OriginalName() const { return originalName; }
  void SetOriginalName(std::string name) { originalName = std::move(name); }

  // Called by the pool on every spawn.
  void OnSpawn();
  // Gives this object back to the pool; ignored unless it is out of the pool.
  virtual void Recyle();

  void ReadFields(const Fields& f) override;

 private:
  Routine AutoRecycle(float seconds);
  std::string originalName;
  bool isAvailabe = false;
};
