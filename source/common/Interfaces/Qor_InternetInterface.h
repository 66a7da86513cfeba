#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "Network/Qor_HostAddress.h"
#include "ObjectModel/Qor_Interface.h"

class Qor_WString;

// Internet, UPnP and cloud association settings of a device. Optional operations
// default to "not supported" (error 19, empty message, false or null).
class Qor_InternetInterface : public Qor_Interface {
public:
    enum UpnpClientState : uint8_t {
        UpnpClientState_Disabled = 0,
        UpnpClientState_Idle = 1,
        UpnpClientState_Discovering = 2,
        UpnpClientState_Connecting = 3,
        UpnpClientState_Mapping = 4,
        UpnpClientState_Checking = 5,
        UpnpClientState_Done = 6,
        UpnpClientState_Failed = 7,
        UpnpClientState_Refreshing = 8
    };
    enum UpnpIgdAction : uint8_t {
        UpnpIgdAction_None = 0,
        UpnpIgdAction_AddPortMapping = 1,
        UpnpIgdAction_DeletePortMapping = 2,
        UpnpIgdAction_GetExternalIpAddress = 3,
        UpnpIgdAction_GetSpecificPortMappingEntry = 4,
        UpnpIgdAction_GetGenericPortMappingEntry = 5
    };
    // Error codes of the UPnP Internet Gateway Device service.
    enum UpnpErrorCode : uint16_t {
        UpnpError_None = 0,
        UpnpError_InvalidAction = 401,
        UpnpError_InvalidArgs = 402,
        UpnpError_InvalidVar = 404,
        UpnpError_ActionFailed = 501,
        UpnpError_InactiveConnectionStateRequired = 703,
        UpnpError_ConnectionSetupFailed = 704,
        UpnpError_ConnectionSetupInProgresss = 705,
        UpnpError_ConnectionNotConfigured = 706,
        UpnpError_DisconnectInProgress = 707,
        UpnpError_InvalidLayer2Address = 708,
        UpnpError_InternetAccessDisabled = 709,
        UpnpError_InvalidConnectionType = 710,
        UpnpError_ConnectionAlreadyTerminated = 711,
        UpnpError_SpecifiedArrayIndexInvalid = 713,
        UpnpError_NoSuchEntryInArray = 714,
        UpnpError_WildcardNotPermittedInSrcIp = 715,
        UpnpError_WildcardNotPermittedInExtPort = 716,
        UpnpError_ConflictInMappingEntry = 718,
        UpnpError_SamePortValuesRequired = 724,
        UpnpError_OnlyPermanentLeasesSupported = 725,
        UpnpError_RemoteHostOnlySupportsWildcard = 726,
        UpnpError_ExternalPortOnlySupportsWildcard = 727,
        UpnpError_NoFreePortAvailable = 1000
    };

    // UPnP status as a device reports it; the ports are in the device's order.
    struct UpnpInformations {
        uint8_t enabled = 0;
        uint8_t clientState = UpnpClientState_Disabled;
        uint16_t localTcpPort = 0;
        uint16_t publicTcpPort = 0;
        uint16_t localUdpPort = 0;
        uint16_t publicUdpPort = 0;
        uint32_t externalIpv4Address = 0;  // first octet most significant
        uint8_t lastAction = UpnpIgdAction_None;
        uint16_t lastErrorCode = UpnpError_None;
    };

    static std::string upnpClientStateToString(uint8_t state);
    static std::string upnpActionToString(uint8_t action);
    static std::string upnpErrorCodeToString(uint16_t errorCode);

    Qor_InternetInterface() : Qor_Interface(Qor_InterfaceType_Internet) {}
    std::string getInterfaceName() const override;

    virtual bool performCloudAssociationCommunication(const uint8_t* request, uint32_t length,
                                                      const Qor_WString& text, uint16_t value,
                                                      std::vector<uint8_t>& reply, bool flag);
    // The model's 33-byte public key of the cloud association; null when there is none.
    virtual const uint8_t* getEccCloud();
    virtual bool isInternetControl() = 0;
    virtual Qor_HostAddress getInternetAddress() = 0;
    virtual uint16_t getInternetPort() = 0;
    virtual bool setInternetPassword(const std::string& account, const Qor_WString& password) = 0;
    virtual bool enableInternet(bool enable) = 0;
    virtual uint16_t getDeviceInternetPort() = 0;
    virtual bool setDeviceInternetPort(uint16_t port) = 0;
    virtual bool isUpnpIgdEnabled() = 0;
    virtual bool enableUpnpIgd(bool enable) = 0;
    virtual uint16_t getPublicTcpPort() = 0;
    virtual bool setPublicTcpPort(uint16_t port) = 0;
    virtual uint16_t getPublicUdpPort() = 0;
    virtual bool setPublicUdpPort(uint16_t port) = 0;
    virtual Qor_HostAddress getPublicIpAddress() = 0;
    virtual bool getUpnpInformations(UpnpInformations& informations);
    virtual bool getInternetPassword(const std::string& account, Qor_WString& password) = 0;
    virtual bool isFindMeQuerySupported();
    virtual bool sendFindMeUpdate();
    virtual bool queryLastFindMeUpdateStamp(uint64_t& stamp);
    virtual bool isCloudPinCodeSupported();
    virtual bool cloudAssociationPrerequisteCheck();
    virtual bool cloudGeneratePinCode();
    virtual bool cloudGetPinCode(uint16_t& pinCode, uint64_t& value);
    virtual bool isCloudAssociationSupported();
    virtual bool cloudAssociationRequest(const Qor_WString& text, uint16_t value, bool flag);

    bool isUpnpIgdSupported() const { return true; }
    bool isGetUpnpInformationsSupported() const { return true; }
};
