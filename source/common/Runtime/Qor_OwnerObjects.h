#pragma once

#include <set>

#include "Runtime/Qor_ReadWriteLock.h"

class Qor_Object;

// The objects a Qor_Object owns, ordered by address, under their own lock.
class Qor_OwnerObjects {
public:
    std::set<Qor_Object*> objects;
    Qor_ReadWriteLock lock;
};
