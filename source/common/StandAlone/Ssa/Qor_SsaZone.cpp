#include "Qor_SsaZone.h"

#include "Runtime/Qor_ByteHelpers.h"
#include "StandAlone/Ssa/Qor_SsaBytes.h"
#include "StandAlone/Ssa/Qor_SsaFileNames.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"

Qor_SsaZone::Qor_SsaZone(Qor_SsaShow* show, bool all)
    : Qor_Object("Qor_SsaZone"), Qor_SaZone(show, all), _ssaShow(show) {}

Qor_SsaZone::Qor_SsaZone(Qor_SsaShow* show, const std::vector<bool>& mask)
    : Qor_Object("Qor_SsaZone"), Qor_SaZone(show, mask), _ssaShow(show) {}

Qor_SsaZone::~Qor_SsaZone() = default;

bool Qor_SsaZone::exportToByteArray(std::vector<unsigned char>& bytes) {
    const std::string name = getName().toLatin1String();
    Qor_SsaBytes::put16(bytes, 4);
    Qor_SsaBytes::put16(bytes, 1);
    if (!Qor_SsaBytes::putNameLength(bytes, name)) return false;
    const uint64_t count = getChannelsCount();
    for (uint64_t c = 0; c < count; ++c) bytes.push_back(isAffectedChannel(c) ? 1 : 0);
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back(0);
    return true;
}

std::string Qor_SsaZone::getExportFileName(unsigned number) const {
    return Qor_SsaFileNames::zone(number);
}

xmlNode* Qor_SsaZone::toXmlNode() const {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
    return nullptr;
}

bool Qor_SsaZone::fromXmlNode(const xmlNode*) {
    QOR_SET_ERROR(Qor_Error_Qor_NotSupported, "");
    return false;
}
