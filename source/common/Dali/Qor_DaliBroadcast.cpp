#include "Qor_DaliBroadcast.h"
