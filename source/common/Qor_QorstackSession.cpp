/*
 * A session's end destroys the Qorstack instance first, then the random generator.
 */
#include "Qor_QorstackSession.h"

#include "Qor_Qorstack.h"
#include "Qor_RandomGenerator.h"

Qor_QorstackSession::~Qor_QorstackSession() {
    Qor_Qorstack::destroyInstance();
    Qor_RandomGenerator::destroyInstance();
}
