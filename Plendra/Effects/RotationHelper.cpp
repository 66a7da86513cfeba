/*
 * Hands out one shared rotation, built on the first call.
 */
#include "Effects/RotationHelper.h"

namespace Plendra {

RotationHelper& RotationHelper::shared() {
    static RotationHelper helper;
    return helper;
}

}  // namespace Plendra
