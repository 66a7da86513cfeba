#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Interfaces/Qor_IoPortStateDevice.h"
#include "ObjectModel/Qor_Qorstack.h"
#include "OrbDevices/OrbUsb/Device/Qor_OrbUsbDevice.h"
#include "Runtime/Qor_HighResolutionTimer.h"
#include "Runtime/Qor_ThreadPool.h"
#include "Runtime/Qor_ThreadPoolJob.h"

// The port interface of a USB device that keeps N state bytes and takes its outputs with
// vendor request 0x08. A device that reports its state itself (high-speed packets) pushes
// it through updateAllIoPort(bytes); a polled one (polling set at construction) is read
// with request 0x08 by the polling read, at most once per polling period, and by a job on
// the library's pool while change listeners are registered.
template <size_t N>
class Qor_UsbIoPortDevice : public Qor_IoPortStateDevice<N> {
public:
    using State = typename Qor_IoPortStateDevice<N>::State;
    static constexpr uint8_t RequestOutput = 0x08;
    static constexpr uint8_t RequestPort = 0x08;
    static constexpr uint32_t PollingPeriodMs = 10;
    static constexpr int PollingPriority = 10;

    explicit Qor_UsbIoPortDevice(Qor_OrbUsbDevice* device, bool polling = false)
        : _usbIoDevice(device), _polling(polling), _job(this) {}
    ~Qor_UsbIoPortDevice() override {
        _job.abortJob(true);
        if (Qor_ThreadPool* pool = pPool()) pool->removePendingAndWaitRunningJobUsingObject(&_job);
    }

    // Tests give the polling job a pool of their own; without one it is the library's.
    void setPollingPool(Qor_ThreadPool* pool) { _pool = pool; }

    bool readPort(unsigned int& value) override {
        if (_polling && !updateAllIoPort()) return false;
        return Qor_IoPortStateDevice<N>::readPort(value);
    }
    bool usePortPolling() override { return _polling; }

    using Qor_IoPortStateDevice<N>::updateAllIoPort;
    // The polling read: request 0x08 for N bytes, skipped within a period of the last
    // successful read or write.
    virtual bool updateAllIoPort() {
        if (!usePortPolling()) return false;
        Qor_MutexLocker locker(_usbIoDevice->getUsbDeviceMutex());
        // Before the first read the bytes are only what the port starts with: ask.
        if (_read && _timer.getElapsedMilliSeconds() < PollingPeriodMs) return true;
        if (!_usbIoDevice->checkAll(false, false)) return false;
        State state{};
        uint32_t count = 0;
        if (!_usbIoDevice->readVendorRequest(RequestPort, 0, 0, state.data(), N, &count,
                                             Qor_OrbUsbDevice::RequestTimeoutMs)) {
            _usbIoDevice->catchUsbError(Qor_Error_NotSet, false);
            return false;
        }
        // Bytes the device did not send would read as lines pulled low.
        if (count < N) {
            QOR_SET_ERROR(Qor_Error_Qor_InternalUsbError, "Short port read");
            return false;
        }
        this->pStoreState(state);
        _read = true;
        _timer.reset();
        return true;
    }

    // Under the device mutex; at most one control transfer of data.
    bool sendOutputValue(const std::vector<uint8_t>& values) override {
        if (values.size() > 0xFFFF) {
            QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, std::string());
            return false;
        }
        Qor_MutexLocker locker(_usbIoDevice->getUsbDeviceMutex());
        if (!_usbIoDevice->checkAll(false, false)) return false;
        if (!_usbIoDevice->writeVendorRequest(RequestOutput, 0, 0, values.data(),
                                              static_cast<uint32_t>(values.size()), nullptr,
                                              Qor_OrbUsbDevice::RequestTimeoutMs)) {
            _usbIoDevice->catchUsbError(Qor_Error_NotSet, false);
            return false;
        }
        _timer.reset();
        return true;
    }

    // One chain of the job at most: a job already queued, delayed or running is not
    // queued again, it only forgets an earlier abort.
    void addPollingJob() override {
        if (!_polling) return;
        _wanted = true;
        _job.abortJob(false);
        _job.schedule(0);
    }
    void removePollingJob() override {
        _wanted = false;
        _job.abortJob(true);
    }
    // A chain ends when the device leaves the open state; once it is open again (after a
    // restart or a re-enumeration) the listeners still registered are polled again.
    void resumePolling() {
        if (_wanted) addPollingJob();
    }

    bool isPollingScheduled() const { return _job.isScheduled(); }

private:
    class PollingPortJob : public Qor_ThreadPool::Job {
    public:
        explicit PollingPortJob(Qor_UsbIoPortDevice* port)
            : Qor_Object("Qor_UsbIoPortDevice::PollingPortJob"), _port(port) {
            registerObject(this);
        }
        void abortJob(bool aborted) { _aborted = aborted; }
        bool isScheduled() const { return _scheduled.load(); }

        // Queues the job unless a chain runs already.
        void schedule(uint64_t delayMs) {
            bool expected = false;
            if (!_scheduled.compare_exchange_strong(expected, true)) return;
            if (!pQueue(delayMs)) _scheduled = false;
        }

        void run() override {
            if (!pGoesOn()) return pEndChain();
            // A failed read tells nobody: the bytes may be what the failed transfer left, and
            // the listeners' readings would only try the device again.
            if (_port->updateAllIoPort()) _port->emitChange();
            if (!pGoesOn() || !pQueue(PollingPeriodMs)) pEndChain();
        }

    private:
        bool pGoesOn() const { return !_aborted && _port->_usbIoDevice->isOpen(); }
        bool pQueue(uint64_t delayMs) {
            Qor_ThreadPool* pool = _port->pPool();
            if (!pool) return false;
            return delayMs == 0 ? pool->addJob(this, PollingPriority)
                                : pool->addDelayedJob(delayMs, this, PollingPriority);
        }
        // An add that came while this run was ending found the chain still alive.
        void pEndChain() {
            _scheduled = false;
            if (pGoesOn()) schedule(0);
        }

        Qor_UsbIoPortDevice* _port;
        std::atomic<bool> _aborted{false};
        std::atomic<bool> _scheduled{false};
    };

    Qor_ThreadPool* pPool() const {
        if (_pool) return _pool;
        Qor_Qorstack* library = Qor_Qorstack::pInstance();
        return library ? library->getThreadPool() : nullptr;
    }

    Qor_OrbUsbDevice* _usbIoDevice;
    const bool _polling;
    Qor_ThreadPool* _pool = nullptr;
    // Whether listeners want the polling (between the first add and the last removal).
    std::atomic<bool> _wanted{false};
    // Guarded by the device mutex.
    Qor_HighResolutionTimer _timer;
    bool _read = false;
    PollingPortJob _job;
};
