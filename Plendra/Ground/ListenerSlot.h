#pragma once

#include "Platform/ListenerSlot.h"

namespace Plendra {

using Platform::ListenerSlot;

}  // namespace Plendra
