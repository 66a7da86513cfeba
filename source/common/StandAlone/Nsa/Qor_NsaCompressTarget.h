#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "Runtime/Qor_ApiObject.h"
#include "StandAlone/Qor_Show.h"
#include "StandAlone/Qor_StandAloneTypeAndConstants.h"

class Qor_NsaScene;
class Qor_NsaShow;
class Qor_NsaZone;

// Tolerances of the step reduction: one per compared 8-bit channel and one per 16-bit pair.
class Qor_NsaCompressTarget : public Qor_ApiObject, public Qor_StandAloneTypeAndConstants {
public:
    Qor_NsaCompressTarget(const Qor_Show* show, unsigned char tolerance);
    Qor_NsaCompressTarget(const Qor_Show* show, unsigned char fadeTolerance,
                          unsigned short fadePairTolerance, unsigned char noFadeTolerance,
                          unsigned short noFadePairTolerance);
    Qor_NsaCompressTarget(const Qor_NsaShow* show, const Qor_NsaZone& zone,
                          unsigned char fadeTolerance, unsigned short fadePairTolerance,
                          unsigned char noFadeTolerance, unsigned short noFadePairTolerance);
    ~Qor_NsaCompressTarget() override;

    // How far b is from a at the time: 0 within tolerance, else larger for stricter tolerances
    // and then for larger differences. withinTolerance is only ever cleared.
    uint32_t getDistance(const Qor_NsaScene& a, const Qor_NsaScene& b, unsigned long long time,
                         bool& withinTolerance) const;
    // The same between two value buffers of at least getChannelsCount() values.
    uint32_t getDistance(const unsigned char* a, const unsigned char* b,
                         bool& withinTolerance) const;
    size_t getChannelsCount() const { return _show ? size_t(_show->getChannelsCount()) : 0; }

    const Qor_Show* getShow() const { return _show; }
    const std::map<uint32_t, uint8_t>& getChannelTolerances() const { return _channelTolerances; }
    const std::map<Qor_HighPrecisionChannel, uint16_t>& getPairTolerances() const {
        return _pairTolerances;
    }

    static uint8_t absDiff(uint8_t a, uint8_t b) { return a > b ? a - b : b - a; }
    static uint16_t absDiff(uint16_t a, uint16_t b) { return a > b ? a - b : b - a; }

private:
    void pBuild(const Qor_NsaZone* zone, unsigned char fadeTolerance,
                unsigned short fadePairTolerance, unsigned char noFadeTolerance,
                unsigned short noFadePairTolerance);

    const Qor_Show* _show;
    std::map<uint32_t, uint8_t> _channelTolerances;
    std::map<Qor_HighPrecisionChannel, uint16_t> _pairTolerances;
    // The same in flat lists, walked for every distance.
    std::vector<std::pair<uint32_t, uint8_t>> _channelList;
    std::vector<std::pair<Qor_HighPrecisionChannel, uint16_t>> _pairList;
};
