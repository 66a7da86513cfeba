#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "StandAlone/Interfaces/Qor_DmxSampledStandAloneInterface.h"
#include "StandAlone/Nsa/Qor_NsaSpecification.h"

class Qor_NsaShow;

// The interface through which an NSA show is written into a device. Its limits class
// (Qor_NsaSpecification) is a virtual base shared with the device's model template, so the
// interface also answers the device's limits. Writing, erasing and stand-alone mode are left to the
// implementations.
class Qor_NsaInterface : public Qor_DmxSampledStandAloneInterface,
                         public virtual Qor_NsaSpecification {
public:
    Qor_NsaInterface();
    ~Qor_NsaInterface() override;

    std::string getInterfaceName() const override { return "New Stand Alone"; }

    // Image and CSA-show transfers mean nothing to an NSA device: usage errors.
    bool writeShow(const std::vector<unsigned char>& image) override;
    bool readShow(std::vector<unsigned char>& image) override;
    bool readShow(Qor_CsaShow& show) override;
    // No show version is read from an NSA device: a usage error, and 512.
    int32_t getShowVersionIntoDevice() override;

    bool writeEmptyShow() override;
    bool writeDemoShow() override;

    using Qor_DmxSampledStandAloneInterface::writeShow;
    // Completes the show (addDefault), checks it (checkNsaShow) and writes it into the
    // folder; with keepConf the folder's "conf.ini" survives the erase of the old show.
    virtual bool writeShow(Qor_NsaShow& show, const std::string& directory, bool keepConf) = 0;

    // How a keepConf write of the show into the folder would take the previous show's
    // place, asked before writing, with nothing on the device touched.
    enum ShowRoom : uint8_t {
        ShowRoomRefused = 0,         // the write would fail (the last error says why)
        ShowRoomBeside = 1,          // the previous show stays until the new one is whole
        ShowRoomOnlyOnceErased = 2,  // the previous show goes first: a cut write leaves none
        ShowRoomNotTold = 3          // the device does not tell
    };
    virtual ShowRoom showRoom(Qor_NsaShow& show, const std::string& directory);
    // Whether a write may erase the previous show before the new one is whole (the
    // default); refused, such a write fails with error 149 before touching the device.
    virtual void setEraseFirstAllowed(bool allowed);
    // What the last write left on the device, failed or not.
    enum WriteLeft : uint8_t {
        WriteLeftNotTold = 0,
        WriteLeftPreviousShow = 1,  // the previous show, as it was
        WriteLeftNewShow = 2,       // the new show, whole
        WriteLeftEitherShow = 3,    // the previous show or the new one, whole
        WriteLeftNoShow = 4         // no whole show
    };
    virtual WriteLeft lastWriteLeft() const;

private:
    void pLogUsage(const char* method, const char* text) const;
};
