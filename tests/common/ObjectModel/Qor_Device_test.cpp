#include "ObjectModel/Qor_Device.h"

#include <gtest/gtest.h>

#include <atomic>
#include <sstream>
#include <thread>
#include <utility>
#include <vector>

#include "Interfaces/Qor_EthernetInterface.h"
#include "ObjectModel/Qor_DeviceTypeNames.h"
#include "ObjectModel/Qor_LibraryServices.h"
#include "Runtime/Qor_MutexLocker.h"
#include "support/TestDevice.h"

namespace {

using Change = std::pair<Qor_DeviceState, Qor_DeviceState>;

class StateRecorder : public Qor_Device::DeviceStateChangeListener {
public:
    void onDeviceStateChange(Qor_Device* device, Qor_DeviceState oldState,
                             Qor_DeviceState newState) override {
        lastDevice = device;
        changes.emplace_back(oldState, newState);
    }
    Qor_Device* lastDevice = nullptr;
    std::vector<Change> changes;
};

// Other library instances as the announcer would present them.
class FakeServices : public Qor_LibraryServices {
public:
    FakeServices() { install(this); }
    ~FakeServices() override { install(nullptr); }
    bool sendNewDeviceStatus(const std::string& uid, Qor_DeviceState state) override {
        sent.emplace_back(uid, state);
        return true;
    }
    std::string getOtherInstanceSoftwareName(uint64_t id) override {
        return id == 77 ? "Plendra" : std::string();
    }
    bool askCloseDeviceInOtherInstance(const std::string& uid) override {
        askedToClose = uid;
        return closeAccepted;
    }
    std::vector<std::pair<std::string, Qor_DeviceState>> sent;
    std::string askedToClose;
    bool closeAccepted = true;
};

class QorDevice : public ::testing::Test {
protected:
    void SetUp() override {
        device = new TestDevice("ORB:Parvo11A:7");
        device->addDeviceStateChangeListener(&recorder);
    }
    void TearDown() override {
        if (device) device->removeDeviceStateChangeListener(&recorder);
        Qor_Device::DeleteDeviceAndNull(device);
    }
    TestDevice* device = nullptr;
    StateRecorder recorder;
};

TEST(QorDeviceStateNames, NamesOfEveryValue) {
    const std::vector<std::pair<int, std::string>> cases = {
        {0, "Closed"},
        {1, "Open not initialised"},
        {2, "Need Firmware upgrade"},
        {3, "Need Firmware downgrade"},
        {4, "Unknown state"},
        {5, "Open"},
        {6, "Open parital"},
        {7, "Unknown state"},
        {8, "Unknown state"},
        {9, "Error"},
        {10, "Error Disconnected"},
        {11, "Restarting"},
        {12, "Device Destroyed"},
        {13, "Busy by another app"},
        {14, "Unknown state"},
        {-1, "Unknown state"},
    };
    for (const auto& [value, name] : cases)
        EXPECT_EQ(Qor_Device::getNameForDeviceState(static_cast<Qor_DeviceState>(value)), name)
            << value;
}

TEST_F(QorDevice, FullOpenGoesThroughOpenNotInitialised) {
    TestFileManager store;
    device->setFileManagers({&store});
    ASSERT_TRUE(device->open(true));
    EXPECT_TRUE(device->isOpen());
    EXPECT_EQ(recorder.changes,
              (std::vector<Change>{{Qor_DeviceState_Closed, Qor_DeviceState_OpenNotInitialized},
                                   {Qor_DeviceState_OpenNotInitialized, Qor_DeviceState_Open}}));
    EXPECT_EQ(recorder.lastDevice, device);
    EXPECT_EQ(device->entryActions, 2);
    EXPECT_EQ(device->fileManagerDefaultInterface(), &store);

    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_Closed);
    EXPECT_TRUE(device->fileManagerInterfaces().empty());
    EXPECT_EQ(device->communicationCloses, 1);
}

TEST_F(QorDevice, OpenOfAnOpenDevice) {
    ASSERT_TRUE(device->open(true));
    recorder.changes.clear();
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());

    EXPECT_TRUE(device->open(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceAlreadyOpened);
    EXPECT_TRUE(recorder.changes.empty());

    // A partial open of an open device initialises it again, partially.
    EXPECT_TRUE(device->open(false));
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_OpenPartial);
    EXPECT_TRUE(device->open(false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceAlreadyOpened);
    EXPECT_TRUE(device->open(true));
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_Open);
    EXPECT_EQ(device->openCommunicationCalls, 1);  // the transport stayed open
}

TEST_F(QorDevice, FileManagersOnlyForAFullOpenAndOnlyOneIsDefault) {
    TestFileManager first, second;
    device->setFileManagers({&first, &second});
    ASSERT_TRUE(device->open(false));
    EXPECT_TRUE(device->fileManagerInterfaces().empty());
    EXPECT_EQ(device->fileManagerDefaultInterface(), nullptr);
    ASSERT_TRUE(device->open(true));
    EXPECT_EQ(device->fileManagerInterfaces().size(), 2u);
    EXPECT_EQ(device->fileManagerDefaultInterface(), nullptr);
}

TEST_F(QorDevice, FullInitialisationOfAnOpenDeviceKeepsItsStoresAndRefreshesThem) {
    TestFileManager first, second, other;
    device->setFileManagers({&first, &second});
    ASSERT_TRUE(device->open(true));
    EXPECT_EQ(first.statusRefreshes + second.statusRefreshes, 0);

    // A link rebuilt while open initialises again: the stores live on and read their media
    // afresh, the model's factory is not asked for new ones.
    device->setFileManagers({&other});
    ASSERT_TRUE(static_cast<Qor_Device*>(device)->initialize(true));
    EXPECT_EQ(device->fileManagerInterfaces(),
              (std::vector<Qor_FileManagerInterface*>{&first, &second}));
    EXPECT_EQ(first.statusRefreshes, 1);
    EXPECT_EQ(second.statusRefreshes, 1);
    EXPECT_EQ(other.statusRefreshes, 0);
}

TEST_F(QorDevice, DestroyedDeviceStaysDestroyed) {
    device->setDeviceState(Qor_DeviceState_DeviceDestroyed);
    EXPECT_FALSE(device->open(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceDisconnected);
    device->setDeviceState(Qor_DeviceState_Closed);
    device->setDeviceState(Qor_DeviceState_Open);
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_DeviceDestroyed);
    EXPECT_EQ(recorder.changes.size(), 1u);
}

TEST_F(QorDevice, UnmanagedStateRefusesToOpen) {
    std::ostringstream errors;
    Qor_Object::setClassErrorStream(&errors);
    device->setDeviceState(static_cast<Qor_DeviceState>(4));
    EXPECT_FALSE(device->open(true));
    Qor_Object::setClassErrorStream(nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_UnknownError);
    EXPECT_EQ(Qor_Object::getLastErrorDescription().find('\n'), std::string::npos);
    EXPECT_EQ(device->openCommunicationCalls, 0);
    EXPECT_NE(errors.str().find("[Erro]["), std::string::npos) << errors.str();
    EXPECT_NE(errors.str().find("][Qor_Device::open] unmanaged new state:4\n"), std::string::npos)
        << errors.str();
}

TEST_F(QorDevice, SameStateAgainIsNoChange) {
    device->setDeviceState(Qor_DeviceState_Error);
    ASSERT_EQ(recorder.changes.size(), 1u);
    device->setDeviceState(Qor_DeviceState_Error);
    EXPECT_EQ(recorder.changes.size(), 1u);
    EXPECT_EQ(device->entryActions, 1);
    Qor_MutexLocker locker(device);
    EXPECT_FALSE(device->waitForStateChange(20));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
}

TEST_F(QorDevice, SilencedStateChangesStillChangeButFinalNoticeIsSent) {
    device->setEmitStateChange(false);
    device->setDeviceState(Qor_DeviceState_Error);
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_Error);
    EXPECT_TRUE(recorder.changes.empty());
    EXPECT_EQ(device->entryActions, 1);

    Qor_Device::DeleteDeviceAndNull(device);
    EXPECT_EQ(device, nullptr);
    EXPECT_EQ(
        recorder.changes,
        (std::vector<Change>{{Qor_DeviceState_DeviceDestroyed, Qor_DeviceState_DeviceDestroyed}}));
}

TEST_F(QorDevice, DeletingAnOpenDeviceClosesItFirst) {
    ASSERT_TRUE(device->open(true));
    recorder.changes.clear();
    Qor_Device::DeleteDeviceAndNull(device);
    EXPECT_EQ(
        recorder.changes,
        (std::vector<Change>{{Qor_DeviceState_Open, Qor_DeviceState_Closed},
                             {Qor_DeviceState_Closed, Qor_DeviceState_DeviceDestroyed},
                             {Qor_DeviceState_DeviceDestroyed, Qor_DeviceState_DeviceDestroyed}}));
    TestDevice* none = nullptr;
    Qor_Device::DeleteDeviceAndNull(none);
}

void closeAgain(TestDevice* device) {
    device->close(Qor_DeviceState_Error, Qor_Error_UnknownError);
}

TEST_F(QorDevice, CloseDoesNothingWhenClosedBusyOrAlreadyClosing) {
    device->close(Qor_DeviceState_Error, Qor_Error_UnknownError);
    device->setDeviceState(Qor_DeviceState_BusyByAnotherApp);
    device->close(Qor_DeviceState_Error, Qor_Error_UnknownError);
    EXPECT_EQ(device->closeCalls, 0);
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_BusyByAnotherApp);

    device->setDeviceState(Qor_DeviceState_Closed);
    ASSERT_TRUE(device->open(true));
    device->setOnClose(&closeAgain);
    device->close(Qor_DeviceState_Restarting, Qor_Error_NoError);
    EXPECT_EQ(device->closeCalls, 1);
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_Restarting);
    EXPECT_FALSE(device->isClosing());
}

TEST_F(QorDevice, UnsupportedInterfaceAndNotSupportedDefaults) {
    EXPECT_EQ(device->getInterface(static_cast<Qor_InterfaceType>(7)), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_EQ(Qor_Object::getLastErrorDescription(),
              "[Qor] Functionality not supported (by the current device, by current platform, "
              "...)\nUnsupported interface 7");
    EXPECT_EQ(device->getInterface<1>(), nullptr);

    uint64_t busy = 0;
    EXPECT_FALSE(device->restart(false, true));
    EXPECT_FALSE(device->hack());
    Qor_Device& base = *device;
    EXPECT_FALSE(base.initializeBusyDeviceWithInterCom(busy));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);
    EXPECT_FALSE(device->canRestart());
    EXPECT_TRUE(device->getSVG().empty());
    EXPECT_TRUE(device->getDeviceName().empty());
}

// Answers type 1 with an interface of another class: the checked downcast must refuse it.
class MislabelledDevice : public TestDevice {
public:
    using TestDevice::getInterface;
    MislabelledDevice() : TestDevice("ORB:Parvo11A:8") {}
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        if (type == Qor_InterfaceType_Ethernet) return static_cast<Qor_DmxIoInterface*>(this);
        return TestDevice::getInterface(type);
    }
};

TEST(QorDeviceInterfaces, TypedLookUpChecksTheClass) {
    MislabelledDevice* device = new MislabelledDevice;
    EXPECT_NE(device->getInterface(Qor_InterfaceType_Ethernet), nullptr);
    EXPECT_EQ(device->getInterface<1>(), nullptr);
    EXPECT_EQ(device->getInterface<3>(), nullptr);
    device->setDmxIoSupported(true);
    EXPECT_EQ(device->getInterface<3>(), static_cast<Qor_DmxIoInterface*>(device));
    EXPECT_TRUE(device->isSuportedInterface(Qor_InterfaceType_DmxIo));
    Qor_Device::DeleteDeviceAndNull(device);
}

TEST_F(QorDevice, IdentityAndCredentials) {
    EXPECT_EQ(device->getPathUid(), "test-path-ORB:Parvo11A:7");
    EXPECT_EQ(device->getDeviceTypeName(),
              Qor_DeviceTypeNames::getDeviceTypeNameForTypeId(Qor_DeviceType_Parvo11A));
    EXPECT_FALSE(device->getDeviceTypeName().empty());
    EXPECT_EQ(device->getLogin(), "software");
    device->setCredential("secret-1", "admin");
    EXPECT_EQ(device->getCredential(), "secret-1");
    EXPECT_EQ(device->getLogin(), "admin");
    device->setCredential("secret-2");
    EXPECT_EQ(device->getLogin(), "software");

    EXPECT_FALSE(device->isUserOwnerShip());
    EXPECT_TRUE(device->takeOwnerShip());
    EXPECT_TRUE(device->isUserOwnerShip());
    EXPECT_TRUE(device->releaseOwnerShip());
    EXPECT_FALSE(device->isUserOwnerShip());
}

// The exported setter hands over a temporary copy of the caller's password: once taken, no
// byte of it is left in that copy's memory.
TEST_F(QorDevice, HandedOverCredentialIsWiped) {
    for (size_t length : {size_t(6), size_t(48)}) {
        SCOPED_TRACE(length);
        std::string handed(length, 'k');
        const char* bytes = handed.data();
        const size_t capacity = handed.capacity();
        device->setCredential(std::move(handed));
        EXPECT_EQ(device->getCredential(), std::string(length, 'k'));
        EXPECT_EQ(device->getLogin(), "software");
        // The handed-over string still owns its memory, now zeroed.
        ASSERT_EQ(handed.data(), bytes);
        EXPECT_TRUE(handed.empty());
        EXPECT_EQ(std::string(bytes, capacity), std::string(capacity, '\0'));
    }
}

TEST_F(QorDevice, TransportAndInitialisationFailures) {
    device->failOpenCommunication(Qor_Error_InvalidArgument, 1);
    EXPECT_FALSE(device->open(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_Closed);

    device->failInitialize(true);
    EXPECT_FALSE(device->open(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_OpenNotInitialized);
}

TEST_F(QorDevice, DeviceHeldByAnotherInstanceIsBusy) {
    FakeServices services;
    device->failOpenCommunication(Qor_Error_Qor_DeviceAlreadyInUse);
    device->setBusyAnswer(true, 77);
    EXPECT_FALSE(device->open(true));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_DeviceAlreadyInUse);
    EXPECT_NE(Qor_Object::getLastErrorDescription().find("\nThe device is already used by Plendra"),
              std::string::npos);
    EXPECT_EQ(device->getDeviceState(), Qor_DeviceState_BusyByAnotherApp);
    EXPECT_EQ(device->getBusyApplication(), 77u);
    device->setDeviceState(Qor_DeviceState_Closed);
}

TEST_F(QorDevice, PermissionDeniedWithoutKnownHolderKeepsTheTransportError) {
    struct Case {
        Qor_ErrorCode transport;
        Qor_ErrorCode afterLookUp;
        Qor_DeviceState state;
        Qor_ErrorCode error;
    };
    const Case cases[] = {
        {Qor_Error_System_PermissionDenied, Qor_Error_NoError, Qor_DeviceState_Closed,
         Qor_Error_System_PermissionDenied},
        {Qor_Error_Qor_DeviceAlreadyInUse, Qor_Error_NoError, Qor_DeviceState_Closed,
         Qor_Error_Qor_DeviceAlreadyInUse},
        // A firmware mismatch found while looking for the holder still means "busy".
        {Qor_Error_System_PermissionDenied, Qor_Error_Qor_FirmwareTooOld,
         Qor_DeviceState_BusyByAnotherApp, Qor_Error_Qor_DeviceAlreadyInUse},
        {Qor_Error_Qor_DeviceAlreadyInUse, Qor_Error_Qor_FirmwareTooRecent,
         Qor_DeviceState_BusyByAnotherApp, Qor_Error_Qor_DeviceAlreadyInUse},
    };
    for (const Case& c : cases) {
        device->setDeviceState(Qor_DeviceState_Closed);
        device->failOpenCommunication(c.transport);
        device->setBusyAnswer(false, 0, c.afterLookUp);
        EXPECT_FALSE(device->open(true));
        EXPECT_EQ(device->getDeviceState(), c.state) << c.transport << "/" << c.afterLookUp;
        EXPECT_EQ(Qor_Object::getLastError(), c.error);
        if (c.state == Qor_DeviceState_Closed) {
            EXPECT_EQ(Qor_Object::getLastErrorDescription().find('\n'), std::string::npos);
        }
    }
    device->setDeviceState(Qor_DeviceState_Closed);
}

TEST_F(QorDevice, RetriedOpenGivesUpWithTimeOut) {
    device->failOpenCommunication(Qor_Error_TryAgain);
    EXPECT_FALSE(device->open_NoTryAgain(60));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    // 10 ms apart within 60 ms: a handful of tries, never a busy loop.
    EXPECT_GE(device->openCommunicationCalls, 2);
    EXPECT_LE(device->openCommunicationCalls, 8);
}

TEST_F(QorDevice, RetriedOpenSucceedsOrStopsOnOtherErrors) {
    device->failOpenCommunication(Qor_Error_Qor_InternalUsbError, 2);
    EXPECT_TRUE(device->open_NoTryAgain(5000));
    EXPECT_EQ(device->openCommunicationCalls, 3);
    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);

    device->failOpenCommunication(Qor_Error_InvalidArgument);
    EXPECT_FALSE(device->open_NoTryAgain(5000));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(device->openCommunicationCalls, 4);
}

TEST(QorDeviceRetryPause, HundredthOfTheTimeOutWithinBounds) {
    const std::pair<uint64_t, uint64_t> cases[] = {
        {0, 10}, {1000, 10}, {5000, 50}, {30000, 300}, {60000, 300}};
    for (const auto& [timeout, pause] : cases)
        EXPECT_EQ(Qor_Device::getOpenRetryPauseMs(timeout), pause) << timeout;
}

TEST_F(QorDevice, DisconnectionSavesDmxModesAndTheNextOpenRestoresThem) {
    device->setDmxIoSupported(true);
    ASSERT_TRUE(device->open(true));
    device->setDeviceState(Qor_DeviceState_ErrorDisconnected);
    EXPECT_EQ(device->dmxModes, (std::vector<int>{-1, -1}));
    // Disconnected again: the modes saved first must survive.
    device->setDeviceState(Qor_DeviceState_ErrorDisconnected);
    device->setDeviceState(Qor_DeviceState_Open);
    EXPECT_EQ(device->dmxModes, (std::vector<int>{1, 2}));

    device->close(Qor_DeviceState_Closed, Qor_Error_NoError);
    EXPECT_EQ(device->dmxModes, (std::vector<int>{-1, -1}));
}

TEST_F(QorDevice, StateChangesReachOtherInstancesWhenTheDeviceHasAUid) {
    FakeServices services;
    device->setDeviceState(Qor_DeviceState_Error);
    device->setDeviceState(Qor_DeviceState_Error);
    device->setUid("");
    device->setDeviceState(Qor_DeviceState_Closed);
    ASSERT_EQ(services.sent.size(), 1u);
    EXPECT_EQ(services.sent[0].first, "ORB:Parvo11A:7");
    EXPECT_EQ(services.sent[0].second, Qor_DeviceState_Error);
}

TEST_F(QorDevice, CloseInOtherInstance) {
    EXPECT_FALSE(device->closeDeviceInOtherQorInstance(50));  // no announcer

    FakeServices services;
    services.closeAccepted = false;
    EXPECT_FALSE(device->closeDeviceInOtherQorInstance(50));
    EXPECT_EQ(services.askedToClose, "ORB:Parvo11A:7");

    services.closeAccepted = true;
    device->setDeviceState(Qor_DeviceState_BusyByAnotherApp);
    EXPECT_FALSE(device->closeDeviceInOtherQorInstance(30));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_TimeOut);
    device->setDeviceState(Qor_DeviceState_Closed);
    EXPECT_TRUE(device->closeDeviceInOtherQorInstance(30));
}

TEST_F(QorDevice, ConcurrencyWaitReleasesANestedHold) {
    std::atomic<bool> waiting{false};
    bool woken = false;
    std::thread waiter([&] {
        Qor_MutexLocker outer(device);
        Qor_MutexLocker inner(device);
        waiting = true;
        woken = device->waitForStateChange(5000);
        EXPECT_EQ(device->getLockCount(), 2u);
    });
    while (!waiting) std::this_thread::yield();
    device->setDeviceState(Qor_DeviceState_Error);
    waiter.join();
    EXPECT_TRUE(woken);
}

TEST_F(QorDevice, ConcurrencyOtherInstanceReleasesTheDevice) {
    FakeServices services;
    device->setDeviceState(Qor_DeviceState_BusyByAnotherApp);
    std::thread announcer([&] {
        Qor_Thread::msleep(20);
        device->setDeviceState(Qor_DeviceState_Closed);
    });
    EXPECT_TRUE(device->closeDeviceInOtherQorInstance(5000));
    announcer.join();
}

// The wait for the other instance lets the device mutex go, so the device may be destroyed
// meanwhile: the waiter leaves before the device goes, told the device is gone.
TEST_F(QorDevice, ConcurrencyADeviceDestroyedWhileWaitingForTheOtherInstanceIsNotHandedOver) {
    FakeServices services;
    device->setDeviceState(Qor_DeviceState_BusyByAnotherApp);
    std::atomic<bool> calling{false};
    bool handedOver = true;
    Qor_ErrorCode error = Qor_Error_NoError;
    std::thread waiter([&] {
        calling = true;
        handedOver = device->closeDeviceInOtherQorInstance(10000);
        error = Qor_Object::getLastError();
    });
    while (!calling) std::this_thread::yield();
    Qor_Thread::msleep(100);
    device->removeDeviceStateChangeListener(&recorder);
    Qor_Device::DeleteDeviceAndNull(device);
    waiter.join();
    EXPECT_FALSE(handedOver);
    EXPECT_EQ(error, Qor_Error_Qor_DeviceDisconnected);
}

}  // namespace
