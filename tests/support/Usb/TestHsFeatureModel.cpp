#include "support/Usb/TestHsFeatureModel.h"

TestHsFeatureModel::TestHsFeatureModel(std::shared_ptr<Qor_UsbTransfert> transfer,
                                       const std::vector<uint8_t>& driveIndexes)
    : Qor_Object("TestHsFeatureModel"), TestHsUsbModel(std::move(transfer), nullptr) {
    for (uint8_t index : driveIndexes)
        _stores.push_back(std::make_unique<Qor_OrbFatFsFileManagerInterface>(
            static_cast<Qor_OrbHsUsbZuvDevice*>(this), index, false));
    _drives = std::make_unique<Drives>(this);
    _dali = std::make_unique<TestUsbDali>(this);
    _screen = std::make_unique<Qor_OrbUsbScreenInterface>(this, 480, 272,
                                                          Qor_ScreenInterface::Depth24Bits, 99);
}

TestHsFeatureModel::~TestHsFeatureModel() = default;

bool TestHsFeatureModel::isInterfaceSupported(Qor_InterfaceType type) const {
    if (type == Qor_InterfaceType_MultiDrive || type == Qor_InterfaceType_Dali ||
        type == Qor_InterfaceType_Screen)
        return true;
    return TestHsUsbModel::isInterfaceSupported(type);
}

Qor_Interface* TestHsFeatureModel::getInterface(Qor_InterfaceType type) {
    if (type == Qor_InterfaceType_MultiDrive) return _drives.get();
    if (type == Qor_InterfaceType_Dali) return _dali.get();
    if (type == Qor_InterfaceType_Screen) return _screen.get();
    return TestHsUsbModel::getInterface(type);
}

std::vector<Qor_FileManagerInterface*> TestHsFeatureModel::pFileManagerInterfaceFactory() {
    std::vector<Qor_FileManagerInterface*> stores;
    for (auto& store : _stores) stores.push_back(store.get());
    return stores;
}
