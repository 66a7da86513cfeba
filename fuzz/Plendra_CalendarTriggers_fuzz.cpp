// Random stored calendar triggers through their occurrences and texts.
#include "Plendra/Timeline/CalendarTriggersFuzzOne.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PlendraFuzz::calendarTriggerOne(data, size);
    return 0;
}
