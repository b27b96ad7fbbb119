// A push button: raises onClick when a press that began on it is released over it while it is
// interactable. A press that leaves the button and is released elsewhere does nothing; coming back over
// the button before release still clicks, as on touch screens everywhere.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "platform/base/Event.h"
#include "platform/ui/Selectable.h"

class Button : public Selectable {
 public:
  Event<> onClick;

  void ReadFields(const Fields& fields) override;

 protected:
  void OnPointerClick(const PointerEventData& data) override;
};
