#include "Effects/Signal.h"

namespace Plendra {

float Signal::value(double, float) { return 0; }

}  // namespace Plendra
