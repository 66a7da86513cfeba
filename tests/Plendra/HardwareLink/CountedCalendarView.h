#pragma once

#include "HardwareLink/CalendarViewModel.h"

namespace PlendraTest {

// A calendar screen counting the trigger lists it is sent.
struct CountedCalendarView : Plendra::CalendarViewModel::View {
    void sendTriggersToView() override { ++triggerLists; }
    void sendDateTime() override {}
    int triggerLists = 0;
};

}  // namespace PlendraTest
