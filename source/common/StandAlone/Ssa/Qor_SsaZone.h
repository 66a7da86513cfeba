#pragma once

#include <string>
#include <vector>

#include "StandAlone/Qor_SaZone.h"

class Qor_SsaShow;

// A zone of an SSA show: the channels its pages' scenes act on, written as "zone_<n>.sdp2".
class Qor_SsaZone : public Qor_SaZone {
public:
    Qor_SsaZone(Qor_SsaShow* show, bool all);
    Qor_SsaZone(Qor_SsaShow* show, const std::vector<bool>& mask);
    ~Qor_SsaZone() override;

    bool exportToByteArray(std::vector<unsigned char>& bytes) override;
    std::string getExportFileName(unsigned number) const override;
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;

    Qor_SsaShow* getSsaShow() const { return _ssaShow; }

private:
    Qor_SsaShow* _ssaShow;
};
