#include "ObjectModel/Qor_QorstackSession.h"

#include "ObjectModel/Qor_Qorstack.h"
#include "Runtime/Qor_RandomGenerator.h"

Qor_QorstackSession::~Qor_QorstackSession() {
    Qor_Qorstack::destroyInstance();
    Qor_RandomGenerator::destroyInstance();
}
