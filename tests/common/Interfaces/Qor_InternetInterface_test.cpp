/*
 * Pins down the fixed texts and the default answers of Qor_InternetInterface. MinimalInternet
 * gives refusals, zeros and empty addresses for the operations it overrides, so that the optional
 * ones reach the base. One test feeds plain integers to the three static UPnP text functions, the
 * other runs the optional operations and expects a refusal together with a not-supported error.
 * That error is shared static state in Qor_Object and is cleared before the calls it is checked
 * for.
 */
#include "Interfaces/Qor_InternetInterface.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "Runtime/Qor_WString.h"

namespace {

// The answers are constants and no test here calls them directly. They let an object be created
// without overriding an optional operation, because an override would hide the base behaviour
// under test.
class MinimalInternet : public Qor_InternetInterface {
public:
    bool isInternetControl() override { return false; }
    Qor_HostAddress getInternetAddress() override { return Qor_HostAddress(); }
    uint16_t getInternetPort() override { return 0; }
    bool setInternetPassword(const std::string&, const Qor_WString&) override { return false; }
    bool enableInternet(bool) override { return false; }
    uint16_t getDeviceInternetPort() override { return 0; }
    bool setDeviceInternetPort(uint16_t) override { return false; }
    bool isUpnpIgdEnabled() override { return false; }
    bool enableUpnpIgd(bool) override { return false; }
    uint16_t getPublicTcpPort() override { return 0; }
    bool setPublicTcpPort(uint16_t) override { return false; }
    uint16_t getPublicUdpPort() override { return 0; }
    bool setPublicUdpPort(uint16_t) override { return false; }
    Qor_HostAddress getPublicIpAddress() override { return Qor_HostAddress(); }
    bool getInternetPassword(const std::string&, Qor_WString&) override { return false; }
};

TEST(QorInternetInterface, UpnpTexts) {
    // Several states share a text: 2, 5 and 8 are Running, while 7, 9 and 255 are Failed. The text
    // therefore cannot be turned back into the state number.
    const std::pair<int, const char*> states[] = {{0, "Disabled"}, {1, "Idle"},   {2, "Running"},
                                                  {5, "Running"},  {6, "Done"},   {7, "Failed"},
                                                  {8, "Running"},  {9, "Failed"}, {255, "Failed"}};
    // The number is added to the failure message because the text alone would not identify the
    // row.
    for (const auto& [value, text] : states)
        EXPECT_EQ(Qor_InternetInterface::upnpClientStateToString(value), text) << value;

    // 0 and 6 lie just outside the named actions 1 to 5 and both give Unknown.
    const std::pair<int, const char*> actions[] = {{0, "Unknown"},
                                                   {1, "AddPortMapping"},
                                                   {2, "DeletePortMapping"},
                                                   {3, "GetExternalIpAddress"},
                                                   {4, "GetSpecificPortMappingEntry"},
                                                   {5, "GetGenericPortMappingEntry"},
                                                   {6, "Unknown"}};
    for (const auto& [value, text] : actions)
        EXPECT_EQ(Qor_InternetInterface::upnpActionToString(value), text) << value;

    // 403 and 712 lie between codes that have names and still give Unknown, so a text belongs to
    // an exact code and not to a range.
    const std::pair<int, const char*> errors[] = {{401, "InvalidAction"},
                                                  {705, "ConnectionSetupInProgresss"},
                                                  {718, "ConflictInMappingEntry"},
                                                  {727, "ExternalPortOnlySupportsWildcard"},
                                                  {1000, "NoFreePortAvailable"},
                                                  {0, "Unknown"},
                                                  {403, "Unknown"},
                                                  {712, "Unknown"}};
    for (const auto& [value, text] : errors)
        EXPECT_EQ(Qor_InternetInterface::upnpErrorCodeToString(value), text) << value;
}

TEST(QorInternetInterface, OptionalOperationsAreNotSupported) {
    MinimalInternet internet;
    // These variables are arguments for the calls below. The lambdas hold references to them, so
    // they have to outlive the loop. Their contents after a refusal are not checked.
    Qor_WString text;
    std::vector<uint8_t> reply;
    Qor_InternetInterface::UpnpInformations informations;
    uint64_t stamp = 0;
    uint16_t pin = 0;
    const uint8_t request[2] = {1, 2};
    const std::pair<const char*, std::function<bool()>> calls[] = {
        {"performCloudAssociationCommunication",
         [&] {
             // The 2 is the length of request in bytes and has to stay in step with the array's
             // size.
             return internet.performCloudAssociationCommunication(request, 2, text, 1, reply,
                                                                  false);
         }},
        {"getUpnpInformations", [&] { return internet.getUpnpInformations(informations); }},
        {"sendFindMeUpdate", [&] { return internet.sendFindMeUpdate(); }},
        {"queryLastFindMeUpdateStamp", [&] { return internet.queryLastFindMeUpdateStamp(stamp); }},
        {"cloudAssociationPrerequisteCheck",
         [&] { return internet.cloudAssociationPrerequisteCheck(); }},
        {"cloudGeneratePinCode", [&] { return internet.cloudGeneratePinCode(); }},
        {"cloudGetPinCode", [&] { return internet.cloudGetPinCode(pin, stamp); }},
        {"cloudAssociationRequest",
         [&] { return internet.cloudAssociationRequest(text, 1, true); }},
    };
    for (const auto& [name, call] : calls) {
        // Without this reset, the code set by one row would satisfy the check of the next row even
        // if that operation set no error.
        Qor_Object::setErrorD(Qor_Error_NoError, std::string());
        EXPECT_FALSE(call()) << name;
        EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported) << name;
    }
    // getEccCloud returns a pointer, so it does not fit the table of bool calls. The same steps
    // are done by hand, with nullptr as the sign of refusal.
    Qor_Object::setErrorD(Qor_Error_NoError, std::string());
    EXPECT_EQ(internet.getEccCloud(), nullptr);
    EXPECT_EQ(Qor_Object::getLastError(), Qor_Error_Qor_NotSupported);

    // These three queries agree with the refusals above: the base reports no support for find-me
    // queries, PIN codes or cloud association.
    EXPECT_FALSE(internet.isFindMeQuerySupported());
    EXPECT_FALSE(internet.isCloudPinCodeSupported());
    EXPECT_FALSE(internet.isCloudAssociationSupported());
    EXPECT_TRUE(internet.isUpnpIgdSupported());
    // The base answers true here although its own getUpnpInformations refused above. Callers still
    // have to look at the result of the call itself.
    EXPECT_TRUE(internet.isGetUpnpInformationsSupported());
    EXPECT_EQ(internet.getInterfaceName(), "Internet");
    EXPECT_EQ(internet.getInterfaceType(), Qor_InterfaceType_Internet);
}

}  // namespace
