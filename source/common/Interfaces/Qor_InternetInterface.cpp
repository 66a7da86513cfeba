#include "Interfaces/Qor_InternetInterface.h"

#include "Runtime/Qor_Object.h"

std::string Qor_InternetInterface::upnpClientStateToString(uint8_t state) {
    switch (state) {
        case UpnpClientState_Disabled:
            return "Disabled";
        case UpnpClientState_Idle:
            return "Idle";
        case UpnpClientState_Discovering:
        case UpnpClientState_Connecting:
        case UpnpClientState_Mapping:
        case UpnpClientState_Checking:
        case UpnpClientState_Refreshing:
            return "Running";
        case UpnpClientState_Done:
            return "Done";
        default:
            return "Failed";
    }
}

std::string Qor_InternetInterface::upnpActionToString(uint8_t action) {
    switch (action) {
        case UpnpIgdAction_AddPortMapping:
            return "AddPortMapping";
        case UpnpIgdAction_DeletePortMapping:
            return "DeletePortMapping";
        case UpnpIgdAction_GetExternalIpAddress:
            return "GetExternalIpAddress";
        case UpnpIgdAction_GetSpecificPortMappingEntry:
            return "GetSpecificPortMappingEntry";
        case UpnpIgdAction_GetGenericPortMappingEntry:
            return "GetGenericPortMappingEntry";
        default:
            return "Unknown";
    }
}

std::string Qor_InternetInterface::upnpErrorCodeToString(uint16_t errorCode) {
    switch (errorCode) {
        case UpnpError_InvalidAction:
            return "InvalidAction";
        case UpnpError_InvalidArgs:
            return "InvalidArgs";
        case UpnpError_InvalidVar:
            return "InvalidVar";
        case UpnpError_ActionFailed:
            return "ActionFailed";
        case UpnpError_InactiveConnectionStateRequired:
            return "InactiveConnectionStateRequired";
        case UpnpError_ConnectionSetupFailed:
            return "ConnectionSetupFailed";
        case UpnpError_ConnectionSetupInProgresss:
            return "ConnectionSetupInProgresss";
        case UpnpError_ConnectionNotConfigured:
            return "ConnectionNotConfigured";
        case UpnpError_DisconnectInProgress:
            return "DisconnectInProgress";
        case UpnpError_InvalidLayer2Address:
            return "InvalidLayer2Address";
        case UpnpError_InternetAccessDisabled:
            return "InternetAccessDisabled";
        case UpnpError_InvalidConnectionType:
            return "InvalidConnectionType";
        case UpnpError_ConnectionAlreadyTerminated:
            return "ConnectionAlreadyTerminated";
        case UpnpError_SpecifiedArrayIndexInvalid:
            return "SpecifiedArrayIndexInvalid";
        case UpnpError_NoSuchEntryInArray:
            return "NoSuchEntryInArray";
        case UpnpError_WildcardNotPermittedInSrcIp:
            return "WildcardNotPermittedInSrcIp";
        case UpnpError_WildcardNotPermittedInExtPort:
            return "WildcardNotPermittedInExtPort";
        case UpnpError_ConflictInMappingEntry:
            return "ConflictInMappingEntry";
        case UpnpError_SamePortValuesRequired:
            return "SamePortValuesRequired";
        case UpnpError_OnlyPermanentLeasesSupported:
            return "OnlyPermanentLeasesSupported";
        case UpnpError_RemoteHostOnlySupportsWildcard:
            return "RemoteHostOnlySupportsWildcard";
        case UpnpError_ExternalPortOnlySupportsWildcard:
            return "ExternalPortOnlySupportsWildcard";
        case UpnpError_NoFreePortAvailable:
            return "NoFreePortAvailable";
        default:
            return "Unknown";
    }
}

std::string Qor_InternetInterface::getInterfaceName() const { return "Internet"; }

bool Qor_InternetInterface::performCloudAssociationCommunication(const uint8_t*, uint32_t,
                                                                 const Qor_WString&, uint16_t,
                                                                 std::vector<uint8_t>&, bool) {
    return pNotSupported();
}

const uint8_t* Qor_InternetInterface::getEccCloud() {
    pNotSupported();
    return nullptr;
}

bool Qor_InternetInterface::getUpnpInformations(UpnpInformations&) { return pNotSupported(); }

bool Qor_InternetInterface::isFindMeQuerySupported() { return false; }

bool Qor_InternetInterface::sendFindMeUpdate() { return pNotSupported(); }

bool Qor_InternetInterface::queryLastFindMeUpdateStamp(uint64_t&) { return pNotSupported(); }

bool Qor_InternetInterface::isCloudPinCodeSupported() { return false; }

bool Qor_InternetInterface::cloudAssociationPrerequisteCheck() { return pNotSupported(); }

bool Qor_InternetInterface::cloudGeneratePinCode() { return pNotSupported(); }

bool Qor_InternetInterface::cloudGetPinCode(uint16_t&, uint64_t&) { return pNotSupported(); }

bool Qor_InternetInterface::isCloudAssociationSupported() { return false; }

bool Qor_InternetInterface::cloudAssociationRequest(const Qor_WString&, uint16_t, bool) {
    return pNotSupported();
}
