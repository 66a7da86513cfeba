/*
 * Binds interface numbers to classes at compile time, through specialisations of a template whose
 * general form is left undefined. Naming the type of a number that has none therefore stops the
 * build instead of failing at run time. The numbers repeat the values of Qor_InterfaceType as
 * plain integers, and nothing here checks one list against the other, so they must change
 * together.
 */
#pragma once

// Maps an interface type number to its interface class, for Qor_Device::getInterface<N>.
// The classes are only declared here: a caller of getInterface<N> includes the class's
// own header, since the checked downcast needs the complete type.
template <int N>
struct Qor_INTERFACE;

class Qor_UsbInterface;
class Qor_EthernetInterface;
class Qor_ArtNetInterface;
class Qor_DmxIoInterface;
class Qor_IoPortInterface;
class Qor_DmxComputedStandAloneInterface;
class Qor_DmxSampledStandAloneInterface;
class Qor_RtcInterface;
class Qor_FirmwareManagementInterface;
class Qor_BootloaderInterface;
class Qor_RemoteControlInterface;
class Qor_OrbSettingsInterface;
class Qor_FileManagerInterface;
class Qor_VirtualArtNetInterface;
class Qor_DaliInterface;
class Qor_InternetInterface;
class Qor_WifiInterface;
class Qor_AtInterface;
class Qor_OrbFatFsFileManagerInterface;
class Qor_MultiDriveInterface;
class Qor_NsaInterface;
class Qor_OrbNetTestInterface;
class Qor_ScreenInterface;
class Qor_IldaInterface;
class Qor_SelfTestInterface;
class Qor_TimeCodeInterface;

// Qor_INTERFACE_OF(8, Qor_RtcInterface), for example, makes Qor_INTERFACE<8>::type name
// Qor_RtcInterface. The expansion ends without a semicolon, so each use supplies its own. Using a
// number twice is a redefinition and does not compile.
#define QOR_INTERFACE_OF(N, CLASS) \
    template <>                    \
    struct Qor_INTERFACE<N> {      \
        typedef CLASS type;        \
    }

QOR_INTERFACE_OF(0, Qor_UsbInterface);
QOR_INTERFACE_OF(1, Qor_EthernetInterface);
QOR_INTERFACE_OF(2, Qor_ArtNetInterface);
QOR_INTERFACE_OF(3, Qor_DmxIoInterface);
QOR_INTERFACE_OF(4, Qor_IoPortInterface);
QOR_INTERFACE_OF(5, Qor_DmxComputedStandAloneInterface);
QOR_INTERFACE_OF(6, Qor_DmxSampledStandAloneInterface);
QOR_INTERFACE_OF(8, Qor_RtcInterface);
QOR_INTERFACE_OF(9, Qor_IldaInterface);
QOR_INTERFACE_OF(10, Qor_FirmwareManagementInterface);
QOR_INTERFACE_OF(11, Qor_BootloaderInterface);
QOR_INTERFACE_OF(12, Qor_SelfTestInterface);
QOR_INTERFACE_OF(14, Qor_RemoteControlInterface);
QOR_INTERFACE_OF(15, Qor_OrbSettingsInterface);
QOR_INTERFACE_OF(16, Qor_FileManagerInterface);
QOR_INTERFACE_OF(17, Qor_TimeCodeInterface);
QOR_INTERFACE_OF(18, Qor_VirtualArtNetInterface);
QOR_INTERFACE_OF(20, Qor_DaliInterface);
QOR_INTERFACE_OF(21, Qor_InternetInterface);
QOR_INTERFACE_OF(22, Qor_WifiInterface);
QOR_INTERFACE_OF(23, Qor_AtInterface);
// The step from 23 to 25 leaves out Qor_InterfaceType_IoDisk (24), which has a number but no class
// here.
QOR_INTERFACE_OF(25, Qor_OrbFatFsFileManagerInterface);
QOR_INTERFACE_OF(26, Qor_MultiDriveInterface);
QOR_INTERFACE_OF(27, Qor_NsaInterface);
QOR_INTERFACE_OF(28, Qor_OrbNetTestInterface);
QOR_INTERFACE_OF(29, Qor_ScreenInterface);

#undef QOR_INTERFACE_OF
