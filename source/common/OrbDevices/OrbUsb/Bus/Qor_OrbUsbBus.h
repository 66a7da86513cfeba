#pragma once

#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "OrbDevices/OrbUsb/Bus/Qor_UsbTransfertWaiter.h"
#include "OrbDevices/OrbUsb/Packets/Qor_OrbUsbConstantes.h"
#include "OrbDevices/Qor_OrbBus.h"
#include "Runtime/Qor_ExecutionQueue.h"
#include "Runtime/Qor_ReadWriteLock.h"
#include "Runtime/Qor_WaitCondition.h"

class Qor_OrbUsbDevice;
class Qor_ThreadPool;
class Qor_UsbTransfert;

// The bus of the maker's devices on USB. It keeps one connection per port, turns a
// new connection into a device object, checks it and reports it, and lets a device
// that re-enumerates at its own command find its new connection (waiters). The
// platform back end derives from it: it implements the four platform operations and
// feeds the bus through newUsbTransfertArrived, usbTransfertLeft and, while
// enumerating, addUsbTransfertWithThreadPool. This platform has none.
class Qor_OrbUsbBus : public virtual Qor_Object, public Qor_OrbBus, public Qor_OrbUsbConstantes {
public:
    using Qor_Bus::getDevice;
    using TransferPtr = std::shared_ptr<Qor_UsbTransfert>;
    static constexpr uint64_t ArrivalRetryLimitMs = 60000;
    static constexpr uint64_t ArrivalRetryDelayMs = 20;

    Qor_OrbUsbBus();
    ~Qor_OrbUsbBus() override;

    void pAboutToBeDestroyed() override;
    bool enumerate(bool keepFirmwareTooOld, bool keepFirmwareTooRecent) override;
    unsigned int getDeviceCount() override;
    Qor_Device* getDevice(unsigned int index) override;
    void closeAndCleanDeviceList() override;
    Qor_BusType getBusType() const override { return Qor_BusType_OrbUsb; }
    bool isValidDevice(const Qor_Device* device) const override;
    Qor_BusConfiguration* getBusConfiguration() override { return nullptr; }
    bool refreshDeviceList(DeviceListChangeCause cause) override;
    Qor_Device* getDeviceByPath(const std::string& path) override;

    // Platform operations
    virtual bool isHotPlugSupported() = 0;
    virtual bool deviceCheck(Qor_OrbUsbDevice* device, bool deviceCheckFlag) = 0;
    virtual TransferPtr getUsbTransfertWith(unsigned vid, unsigned pid, const std::string& serial);
    virtual bool pEnumerateUsbTransferts() = 0;
    virtual void forgetUsbTransfert(TransferPtr transfer);
    virtual TransferPtr pLookForUsbTransfert(unsigned vid, unsigned pid,
                                             const std::string& serial) = 0;

    // Entry points of the back end
    void newUsbTransfertArrived(TransferPtr transfer);
    void usbTransfertLeft(TransferPtr transfer);
    bool addUsbTransfertWithThreadPool(TransferPtr transfer);

    // Re-enumeration waiters
    Qor_UsbTransfertWaiter* prepareWaitFortUsbTransfertWith(unsigned vid, unsigned pid,
                                                            const std::string& serial);
    void removeUsbTransfertWaiter(Qor_UsbTransfertWaiter* waiter);
    // Always consumes the waiter (set to null); null result with 17 on time-out.
    TransferPtr waitFortUsbTransfertWith(Qor_UsbTransfertWaiter*& waiter, unsigned timeoutMs);
    bool pNewUsbTransfertArrived_checkTransfert(const TransferPtr& transfer);
    void pReconnectKnown(Qor_UsbTransfert& known);
    void pClaimPath(const std::string& path);
    bool pTakeClaim(const std::string& path);
    bool findAndUpdateUsbTransfert(Qor_OrbUsbDevice* device);

    bool updateUsbTransfert(Qor_OrbUsbDevice* device, TransferPtr transfer);
    Qor_Device* factoryUsbDevice(const TransferPtr& transfer);
    static Qor_SupportState getSupportOfDevice(int vid, int pid);
    TransferPtr getUsbTransfertByPath(const std::string& path) const;

    // The hot-plug arrival and departure jobs (on the bus's execution queue).
    bool pArrivalStep(TransferPtr& transfer);
    bool pNewUsbTransfertArrived_checkDevice(const TransferPtr& transfer);
    void pUsbTransfertLeft(const TransferPtr& transfer);
    bool addUsbTransfert(const TransferPtr& transfer);
    void decreaseRuningAddUsbTransferJob();
    Qor_ThreadPool* getPool() const { return _pool; }

protected:
    bool pCheckSameDeviceWithPathTransfert(const std::string& path) const;
    void addUsbEntry(const TransferPtr& transfer, Qor_Device* device);
    void removeClosedDevice();
    void waitRunningAddUsbTransferJob();

private:
    class JobNewUsbTransfer;
    class JobUsbTransferLeft;
    class AddUsbTransferJob;

    TransferPtr pWaitHotPlug(Qor_UsbTransfertWaiter* waiter, unsigned timeoutMs);
    TransferPtr pWaitWithoutHotPlug(Qor_UsbTransfertWaiter* waiter, unsigned timeoutMs);
    // A transfer of the same port already known replaces the new one (closed when open).
    TransferPtr pPreferKnownPath(TransferPtr transfer, bool recordNew);
    std::string pEventName(Qor_Device* device, Qor_SupportState state, const TransferPtr& transfer);
    static std::string pProductName(const TransferPtr& transfer);
    bool pIsTransferBound(const TransferPtr& transfer) const;

    std::map<std::string, TransferPtr> _byPath;
    mutable Qor_ReadWriteLock _pathLock;
    std::vector<Qor_Device*> _devices;
    std::map<TransferPtr, Qor_Device*> _byTransfer;
    mutable Qor_ReadWriteLock _deviceMapLock;
    std::list<Qor_UsbTransfertWaiter*> _waiters;
    // Paths a waiter took by its own lookup, with the time taken: their arrival, still
    // queued, is already handled. Kept under the waiters lock; old ones are dropped.
    std::map<std::string, uint64_t> _claimedPaths;
    Qor_Mutex _waitersLock{Qor_Mutex::Recursive};
    int32_t _runningAddJobs = 0;
    Qor_Mutex _addJobsLock{Qor_Mutex::Recursive};
    Qor_WaitCondition _addJobsDone;
    Qor_ThreadPool* _pool = nullptr;
    std::unique_ptr<Qor_ThreadPool> _ownPool;
    std::unique_ptr<Qor_ExecutionQueue> _queue;
    bool _keepFirmwareTooOld = false;
    bool _keepFirmwareTooRecent = false;
    std::atomic<bool> _destroying{false};
};
