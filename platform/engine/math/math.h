#pragma once
// All engine math types.
#include "platform/engine/math/color.h"
#include "platform/engine/math/curve.h"
#include "platform/engine/math/geometry.h"
#include "platform/engine/math/mathf.h"
#include "platform/engine/math/matrix.h"
#include "platform/engine/math/projection.h"
#include "platform/engine/math/quaternion.h"
#include "platform/engine/math/random.h"
#include "platform/engine/math/rect.h"
#include "platform/engine/math/vector.h"
