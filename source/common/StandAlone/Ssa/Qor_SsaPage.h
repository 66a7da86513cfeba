#pragma once

#include <cstdint>
#include <vector>

#include "ObjectModel/Qor_XmlHelper.h"
#include "Runtime/Qor_ApiObject.h"
#include "Runtime/Qor_WString.h"

class Qor_SsaShow;
class Qor_SsaZone;
class Qor_Writer;

// A group of SSA scenes picked together on the device, playing in one zone; written as
// "page_<n>.sdp2" and as its byte in "area.ini" and the show parameters.
class Qor_SsaPage : public Qor_ApiObject, public Qor_XmlHelper {
public:
    explicit Qor_SsaPage(Qor_SsaShow* show);
    ~Qor_SsaPage() override;

    virtual bool exportToByteArray(std::vector<unsigned char>& bytes) const;
    virtual bool writeTo(Qor_Writer& writer, unsigned index, unsigned& step, unsigned maxStep);
    // Count of the show's scenes on this page and the smallest index among them; the minimum
    // is left as given when there is none.
    virtual bool getSceneIndexMinAndCount(unsigned& minimum, unsigned& count) const;

    void setName(const Qor_WString& name) { _name = name; }
    void setName(const std::string& name) { _name.fromString(name); }
    Qor_WString getName() const { return _name; }
    void setAffectedZone(Qor_SsaZone* zone) { _zone = zone; }
    Qor_SsaZone* getAffectedZone() const { return _zone; }
    void setSynchronisationEnabled(bool enabled) { _syncEnabled = enabled; }
    bool isSynchronisationEnabled() const { return _syncEnabled; }
    void setSynchronisationID(uint32_t id) { _syncId = id; }
    uint32_t getSynchronisationID() const { return _syncId; }
    void setUserActionAllowed(bool allowed) { _userActionAllowed = allowed; }
    bool isUserActionAllowed() const { return _userActionAllowed; }
    Qor_SsaShow* getShow() const { return _show; }

    uint8_t getAreaIniFileParameter() const;
    bool exportParametersToXmlNode(xmlNode* parent) const;
    int _getAffectedZoneIndex() const;

private:
    Qor_SsaZone* _zone = nullptr;
    Qor_WString _name;
    Qor_SsaShow* _show;
    bool _syncEnabled = false;
    uint32_t _syncId = 0;
    bool _userActionAllowed = true;
};
