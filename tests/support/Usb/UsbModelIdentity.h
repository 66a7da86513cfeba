#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>

#include "Runtime/Qor_Object.h"
#include "support/Usb/ScriptedUsbTransfert.h"

// A connection identity as a model reports it: the product id, the release number and the
// descriptor serial "0000" followed by the serial in hexadecimal.
inline ScriptedUsbIdentity usbModelIdentity(unsigned pid, uint16_t release, uint32_t serial) {
    ScriptedUsbIdentity identity;
    identity.pid = pid;
    identity.bcd = release;
    char text[16];
    std::snprintf(text, sizeof text, "0000%08X", serial);
    identity.serial = text;
    return identity;
}

// A model's serial range at its bounds: a fresh device (make(serial) gives a fixture with a
// `device`) opens fully at either end and fails with 65 one past either end; `inside` looks
// at each device that opened.
template <class Make, class Inside>
void expectSerialBounds(uint32_t serialMin, uint32_t serialMax, Make make, Inside inside) {
    for (uint32_t serial : {serialMin - 1, serialMin, serialMax, serialMax + 1}) {
        SCOPED_TRACE(serial);
        auto fixture = make(serial);
        ASSERT_NE(fixture->device, nullptr);
        EXPECT_EQ(fixture->device->getSerialMin(), serialMin);
        EXPECT_EQ(fixture->device->getSerialMax(), serialMax);
        const bool opens = serial >= serialMin && serial <= serialMax;
        EXPECT_EQ(fixture->device->open(true), opens) << Qor_Object::getLastErrorDescription();
        if (!opens) {
            EXPECT_EQ(Qor_Object::getLastError(), 65);
            continue;
        }
        EXPECT_EQ(fixture->device->getSerialNumber(), serial);
        inside(*fixture);
    }
}
