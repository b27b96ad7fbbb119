// Fields shared by every drawable component.
#include "platform/render/Drawable.h"

#include "platform/assets/Fields.h"

void Drawable::ReadDrawableFields(const Fields& f) { sortingOrder = f.Int("sortingOrder", sortingOrder); }
