// Fields shared by every drawable component.
#include "platform/render/Drawable.h"

#include "platform/render/JsonFields.h"

void Drawable::ReadDrawableFields(const nlohmann::json& f) {
  sortingOrder = JsonFields::Int(f, "sortingOrder", sortingOrder);
}
