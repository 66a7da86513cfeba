// The producers' NTP switch and their demo shows of both generations, fetched from the test
// production server.
#include <gtest/gtest.h>

#include "ObjectModel/Qor_SettingItem.h"
#include "Production/Procedure/Qor_OrbDeviceProducer.h"
#include "ProductionServerFixture.h"
#include "StandAlone/Qor_CsaShow.h"
#include "StepFixture.h"
#include "common/StandAlone/Interfaces/MapSettings.h"
#include "common/StandAlone/Interfaces/MemoryCsaDevice.h"
#include "common/StandAlone/Interfaces/NsaFatDevice.h"
#include "common/StandAlone/ShowTestHelpers.h"
#include "support/ProductionServer/TestProducer.h"

namespace {

// Runs a producer's NTP switch and its demo show writing against devices held in memory, with a
// test server answering the show requests. Each fake device hands out one interface object that
// the test also holds, so what the producer wrote can be read from that object afterwards. The NTP
// tests count value changes and stores separately. The show test depends on its order: the show
// written by the first road is read back in computed form and becomes the server's reply for the
// second, and the write counts add up to the end. Errors are read from the shared last error of
// Qor_Object.
constexpr uint32_t NtpItem = 8;

// Settings holding the NTP switch, which the test may make the device refuse.
class NtpSettings : public MapSettings {
public:
    // The item must be registered under NtpItem for a producer to find it, and its value starts
    // false, so a first switch to true is a real change.
    NtpSettings() : MapSettings(false) {
        addSettingItem(
            new Qor_SettingItem(NtpItem, this, "RTC", "NTP Enable", "", Qor_Variant::VT_BOOL));
        values[NtpItem] = Qor_Variant(false);
    }
    // A refusal sets the error itself and touches neither the count nor the held value, so the
    // tests can see that this same code reaches the producer's caller.
    bool setSettingValue(uint32_t id, const Qor_Variant& value) override {
        if (refuse) {
            Qor_Object::setErrorD(Qor_Error_InvalidArgument, "");
            return false;
        }
        ++changes;
        return MapSettings::setSettingValue(id, value);
    }
    bool refuse = false;
    int changes = 0;
};

// Type has to be the identifier that belongs to Interface, as the compiler does not check the
// pair. The interface is held by reference and not owned, so it must be declared before the device
// and outlive it. A request for another type gives null.
template <typename Interface, Qor_InterfaceType Type>
struct OneInterfaceDevice : TestDevice {
    explicit OneInterfaceDevice(Interface& held) : TestDevice("held"), interface(held) {}
    bool isInterfaceSupported(Qor_InterfaceType type) const override { return type == Type; }
    Qor_Interface* getInterface(Qor_InterfaceType type) override {
        return type == Type ? &interface : nullptr;
    }
    Interface& interface;
};

using ProducerNtp = ProductionFixture;

// Only a changed value is written, every switch is stored; a refused value is
// no switch and is not stored as one.
TEST_F(ProducerNtp, SwitchStoredOnlyWhenTaken) {
    NtpSettings settings;
    OneInterfaceDevice<Qor_OrbSettingsInterface, Qor_InterfaceType_OrbSettings> device(settings);
    TestProducer producer;
    EXPECT_TRUE(producer.changeNtpSettings(&device, true));
    EXPECT_TRUE(settings.values[NtpItem].toBool());
    // The item already holds true, so nothing is written and changes stays at 1, yet the store
    // still happens and stores reaches 2.
    EXPECT_TRUE(producer.changeNtpSettings(&device, true));
    EXPECT_EQ(settings.changes, 1);
    EXPECT_EQ(settings.stores, 2);
    // The item holds true here, so asking for false is a change and gets as far as the refusal;
    // asking for true again would skip the write.
    settings.refuse = true;
    EXPECT_FALSE(producer.changeNtpSettings(&device, false));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_InvalidArgument);
    EXPECT_EQ(settings.stores, 2);

    // Two ways to lack the switch: a settings interface in which item 8 was not registered, and a
    // plain device. Both end in the same internal error.
    MapSettings withoutNtp(false);
    OneInterfaceDevice<Qor_OrbSettingsInterface, Qor_InterfaceType_OrbSettings> other(withoutNtp);
    TestDevice plain("plain");
    for (Qor_Device* lacking :
         {static_cast<Qor_Device*>(&other), static_cast<Qor_Device*>(&plain)}) {
        EXPECT_FALSE(producer.changeNtpSettings(lacking, true));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    }
    EXPECT_EQ(withoutNtp.stores, 0);
}

using NtpSteps = StepFixture;

// The newer producers' NTP steps switch the same item; a refused value fails the step with the
// device's error and stores nothing.
TEST_F(NtpSteps, SwitchedStoredOrRefused) {
    NtpSettings settings;
    OneInterfaceDevice<Qor_OrbSettingsInterface, Qor_InterfaceType_OrbSettings> device(settings);
    ASSERT_TRUE(run(P::PostNtpEnable, &device)) << description;
    EXPECT_TRUE(settings.values[NtpItem].toBool());
    // Enabling and then disabling changes the value each time and stores once per step, hence 2.
    // It also leaves false behind, so the refused enable below is a real change again.
    ASSERT_TRUE(run(P::PostNtpDisable, &device)) << description;
    EXPECT_FALSE(settings.values[NtpItem].toBool());
    EXPECT_EQ(settings.stores, 2);
    settings.refuse = true;
    EXPECT_FALSE(run(P::PostNtpEnable, &device));
    EXPECT_EQ(description, "Can't set NTP setting");
    EXPECT_EQ(code, Qor_Error_InvalidArgument);
    EXPECT_EQ(settings.stores, 2);
}

using ProducerDemoShow = ProductionServerTest;

// The server's show lands in the device through the interface of its generation under the
// progress step of its name; a show of the other generation, a server error or an unreadable
// show write nothing; id 0 erases the show and asks the server nothing.
TEST_F(ProducerDemoShow, FetchedCheckedAndWrittenByGeneration) {
    MemoryCsaDevice nsaMemory, csaMemory;
    // Both memories get the same layout, because the show computed in the first is later written
    // to the second.
    nsaMemory.channels = csaMemory.channels = 8;
    nsaMemory.fromOne = csaMemory.fromOne = false;
    // The adapter turns the show it is given into the computed form and keeps it in nsaMemory,
    // which is why that memory can be read back as a Qor_CsaShow below.
    Qor_NsaInterfaceForCsaDevices nsa(&nsaMemory);
    OneInterfaceDevice<Qor_NsaInterface, Qor_InterfaceType_Nsa> nsaDevice(nsa);
    OneInterfaceDevice<Qor_DmxComputedStandAloneInterface, Qor_InterfaceType_DmxComputedStandAlone>
        csaDevice(csaMemory);
    TestProducer producer;
    ProgressRecord record;
    producer.addCallBackOnProgress(&record);

    NsaShowPtr show = makeNsaShow(8, 2);
    // The name holds a letter outside ASCII, so it has to survive the way through XML, the
    // server's reply and the wide progress text unchanged.
    show->setName(Qor_WString(L"Demo w\u00f6rld"));
    const std::string nsaXml = showTestXmlText(show->toXmlNode());
    server->setReplies({{"Qor_getDemoShowXML", {200, "SUCCESS:" + nsaXml}}});
    ASSERT_TRUE(producer.postProductionWriteNsaShow(&nsaDevice, 7))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(ProductionServer::fields(lastRequest("Qor_getDemoShowXML"))[1],
              (std::pair<std::string, std::string>{"demoShowID", "7"}));
    EXPECT_EQ(record.steps, (std::vector<ProgressRecord::Step>{{1, 1, L"Demo w\u00f6rld", false}}));
    ASSERT_EQ(nsaMemory.writes, 1);
    // The computed form the device holds is the other generation's demo show.
    Qor_CsaShow back(1, 1);
    ASSERT_TRUE(nsaMemory.readShow(back));
    EXPECT_EQ(back.getSceneCount(), 2u);
    EXPECT_EQ(back.getScene(1)->getStep(0)->getValue(0), 11);
    // A new name tells this show's progress step from the first one. The XML has to be taken
    // before the contents are deleted.
    back.setName(Qor_WString(L"Computed"));
    const std::string csaXml = showTestXmlText(back.toXmlNode());
    back.deleteAndCleanContents();

    server->setReplies({{"Qor_getDemoShowXML", {200, "SUCCESS:" + csaXml}}});
    ASSERT_TRUE(producer.postProductionWriteShow(&csaDevice, 9))
        << Qor_Object::getLastErrorDescription();
    EXPECT_EQ(record.steps.back(), (ProgressRecord::Step{1, 1, L"Computed", false}));
    ASSERT_EQ(csaMemory.writes, 1);
    Qor_CsaShow written(1, 1);
    ASSERT_TRUE(csaMemory.readShow(written));
    EXPECT_EQ(written.getSceneCount(), 2u);
    written.deleteAndCleanContents();

    struct Case {
        std::string body;
        bool nsa;
    };
    // Three bodies, each sent down both roads: a complete show of the wrong generation, a server
    // error, and XML that is no usable show. The HTTP status is 200 throughout, so the body alone
    // has to cause the failure.
    const Case cases[] = {{"SUCCESS:" + csaXml, true}, {"SUCCESS:" + nsaXml, false},
                          {"ERROR:3", true},           {"ERROR:3", false},
                          {"SUCCESS:<show/>", true},   {"SUCCESS:<show/>", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 40) + (c.nsa ? " nsa" : " csa"));
        server->setReplies({{"Qor_getDemoShowXML", {200, c.body}}});
        // Each case expects the same code, so without clearing, an error left by the case before
        // could pass for this one's.
        clearError();
        EXPECT_FALSE(c.nsa ? producer.postProductionWriteNsaShow(&nsaDevice, 7)
                           : producer.postProductionWriteShow(&csaDevice, 7));
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_CommunicationError);
    }
    // Still the one write each from the good shows: none of the six failures reached a memory.
    EXPECT_EQ(nsaMemory.writes, 1);
    EXPECT_EQ(csaMemory.writes, 1);

    // Counted after the last failed fetch and compared at the end, so it covers both the two
    // erasures and the two calls on the plain device.
    const size_t asked = requestCount();
    EXPECT_TRUE(producer.postProductionWriteNsaShow(&nsaDevice, 0));
    EXPECT_TRUE(producer.postProductionWriteShow(&csaDevice, 0));
    for (const MemoryCsaDevice* memory : {&nsaMemory, &csaMemory}) {
        // Erasing counts as a write of its own, the second after the good show, and leaves 256
        // bytes of 0xFF.
        EXPECT_EQ(memory->writes, 2);
        EXPECT_EQ(memory->stored, std::vector<unsigned char>(256, 0xFF));
    }

    // Id 7 would need the server, but the missing interface is noticed first, so no request goes
    // out.
    TestDevice plain("plain");
    EXPECT_FALSE(producer.postProductionWriteNsaShow(&plain, 7));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_FALSE(producer.postProductionWriteShow(&plain, 7));
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_InternalError);
    EXPECT_EQ(requestCount(), asked);
    // The producer was given the record's address, and the record, declared later, is destroyed
    // first; it is taken off while both still exist.
    producer.removeCallBackOnProgress(&record);
}

}  // namespace
