/*
 * Connects the hardware link's listeners to the library and the DMX clock, and takes them off
 * again. The enumerate and clock listeners are removed through the same accessors that registered
 * them.
 */
#include "Shell/LinkThreads.h"

#include "HardwareLink/QorLinkedDevice.h"
#include "HardwareLink/QorManager.h"
#include "Qorvane/Qor.h"
#include "Qorvane/Qor_Device.h"
#include "Tarnwick/DMXTimer.h"

namespace Plendra {

void LinkThreads::listenToLibrary() {
    Qorvane::Qor::libQRV().addCallBackEnumerate(m_link.enumerateListener());
}

void LinkThreads::listenToClock() { Tarnwick::DMXTimer::addDelegate(m_link.clockListener()); }

void LinkThreads::stopClock() {
    // Also when it only ticks after a write.
    Tarnwick::DMXTimer::stopTickTimer();
    if (Tarnwick::DMXTimer::isStart()) Tarnwick::DMXTimer::stopThread();
    Tarnwick::DMXTimer::removeDelegate(m_link.clockListener());
}

void LinkThreads::stopLibraryListeners() {
    Qorvane::Qor::libQRV().removeCallBackEnumerate(m_link.enumerateListener());
    // Device state listeners sit on the devices themselves, so the list is walked; a linked device
    // of another type fails the cast and is skipped.
    for (const auto& linked : m_link.devices())
        if (auto* listed = dynamic_cast<QorLinkedDevice*>(linked.get()))
            listed->device()->removeDeviceStateChangeListener(m_link.deviceStateListener());
}

void LinkThreads::stopSends() { m_link.stopSends(); }

}  // namespace Plendra
