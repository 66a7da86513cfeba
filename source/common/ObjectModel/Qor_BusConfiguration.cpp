/*
 * Names the base object and defines the defaulted destructor out of line.
 */
#include "ObjectModel/Qor_BusConfiguration.h"

Qor_BusConfiguration::Qor_BusConfiguration() : Qor_Object("Qor_BusConfiguration") {}

Qor_BusConfiguration::~Qor_BusConfiguration() = default;
