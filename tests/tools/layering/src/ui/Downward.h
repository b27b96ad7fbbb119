// A screen header that uses the layers below it: allowed.
#pragma once

#include <string>

#include "progress/DynamicDataManagerVorn.h"
#include "ui/Other.h"
