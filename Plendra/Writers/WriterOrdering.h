#pragma once

#include <chrono>

namespace pugi {
class xml_node;
}

namespace Plendra {

// The seconds since 1970 now, as stored objects keep their `dateCreated`.
double secondsNow();

// True when `a` was created before `b`; an object without a date counts as created at `now`.
// A sort takes one `now` for all its comparisons, so that two undated objects always compare
// equal and the ordering stays strict.
template <class T>
bool compareByDateCreated(const T& a, const T& b, double now) {
    return a.dateCreated().value_or(now) < b.dateCreated().value_or(now);
}

// The same, with an undated object counted as created at the moment of the comparison.
template <class T>
bool compareByDateCreated(const T& a, const T& b) {
    return compareByDateCreated(a, b, secondsNow());
}

// True when the custom-fixture library element names its channel "Temperature" (exactly).
bool isTemperatureChannelElement(const pugi::xml_node& element);

}  // namespace Plendra
