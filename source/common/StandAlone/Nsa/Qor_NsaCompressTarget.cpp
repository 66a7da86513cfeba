#include "Qor_NsaCompressTarget.h"

#include <memory>
#include <vector>

#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"

Qor_NsaCompressTarget::Qor_NsaCompressTarget(const Qor_Show* show, unsigned char tolerance)
    : _show(show) {
    pBuild(nullptr, tolerance, tolerance, tolerance, tolerance);
}

Qor_NsaCompressTarget::Qor_NsaCompressTarget(const Qor_Show* show, unsigned char fadeTolerance,
                                             unsigned short fadePairTolerance,
                                             unsigned char noFadeTolerance,
                                             unsigned short noFadePairTolerance)
    : _show(show) {
    pBuild(nullptr, fadeTolerance, fadePairTolerance, noFadeTolerance, noFadePairTolerance);
}

Qor_NsaCompressTarget::Qor_NsaCompressTarget(const Qor_NsaShow* show, const Qor_NsaZone& zone,
                                             unsigned char fadeTolerance,
                                             unsigned short fadePairTolerance,
                                             unsigned char noFadeTolerance,
                                             unsigned short noFadePairTolerance)
    : _show(show) {
    pBuild(&zone, fadeTolerance, fadePairTolerance, noFadeTolerance, noFadePairTolerance);
}

Qor_NsaCompressTarget::~Qor_NsaCompressTarget() = default;

void Qor_NsaCompressTarget::pBuild(const Qor_NsaZone* zone, unsigned char fadeTolerance,
                                   unsigned short fadePairTolerance, unsigned char noFadeTolerance,
                                   unsigned short noFadePairTolerance) {
    if (!_show) return;
    for (uint32_t c = 0; c < _show->getChannelsCount(); ++c) {
        if (_show->isHighPrecisionChannel(c)) continue;
        if (zone && !zone->isAffectedChannel(c)) continue;
        _channelTolerances[c] =
            _show->channelSetting(c).hasFadeFlag() ? fadeTolerance : noFadeTolerance;
    }
    for (const auto& [msb, lsb] : _show->getMsbMap()) {
        if (zone && !zone->isAffectedChannel(msb) && !zone->isAffectedChannel(lsb)) continue;
        _pairTolerances[Qor_HighPrecisionChannel(msb, lsb)] =
            _show->channelSetting(msb).hasFadeFlag() ? fadePairTolerance : noFadePairTolerance;
    }
}

uint32_t Qor_NsaCompressTarget::getDistance(const Qor_NsaScene& a, const Qor_NsaScene& b,
                                            unsigned long long time, bool& withinTolerance) const {
    const size_t count = _show ? size_t(_show->getChannelsCount()) : 0;
    std::vector<unsigned char> va(count), vb(count);
    a.getValuesAt(va.data(), time);
    b.getValuesAt(vb.data(), time);
    uint32_t result = 0;
    for (const auto& [c, t] : _channelTolerances) {
        const uint32_t d = absDiff(va[c], vb[c]);
        if (d <= t) continue;
        withinTolerance = false;
        result = std::max(result, (65535u - 257u * t) * 65536u + 257u * d);
    }
    for (const auto& [pair, t] : _pairTolerances) {
        const uint16_t pa = static_cast<uint16_t>(va[pair.msb] << 8 | va[pair.lsb]);
        const uint16_t pb = static_cast<uint16_t>(vb[pair.msb] << 8 | vb[pair.lsb]);
        const uint32_t d = absDiff(pa, pb);
        if (d <= t) continue;
        withinTolerance = false;
        result = std::max(result, (65535u - t) * 65536u + d);
    }
    return result;
}

Qor_NsaScene* Qor_NsaScene::compress(const Qor_NsaCompressTarget& target) const {
    return compressBasic(target);
}

Qor_NsaScene* Qor_NsaScene::compressBasic(const Qor_NsaCompressTarget& target) const {
    const size_t n = getStepsCount();
    if (n <= 2) {
        QOR_SET_ERROR(Qor_Error_Qor_NoEffect, "");
        return nullptr;
    }
    auto reduced = std::make_unique<Qor_NsaScene>(_nsaShow, _zone);
    // The copy gets time triggers and a picture of its own: both scenes may be cleaned.
    reduced->pCopyOwnedSettingsFrom(*this);
    const Qor_CsaStep* s0 = getStep(0);
    const Qor_CsaStep* last = getStep(n - 1);
    auto* first = new Qor_NsaStep(getShow());
    first->setValues(s0->data(), s0->getValues().size());
    first->setFadeTime(s0->getFadeTime());
    first->setWaitTime(s0->getWaitTime());
    reduced->takeOwnerShip(first);
    reduced->addNsaStep(first);
    auto* closing = new Qor_NsaStep(getShow());
    closing->setValues(last->data(), last->getValues().size());
    closing->setWaitTime(last->getWaitTime());
    const uint64_t middle = getDurationCycle() - last->getWaitTime() - first->getDuration();
    closing->setFadeTime(uint64_t(middle));
    reduced->takeOwnerShip(closing);
    reduced->addNsaStep(closing);

    const std::set<uint64_t> keys = getKeyTime();
    std::vector<unsigned char> values(static_cast<size_t>(_channelsCount()));
    for (size_t pass = 0; pass <= keys.size(); ++pass) {
        uint32_t worst = 0;
        uint64_t worstTime = 0;
        bool violated = false;
        for (uint64_t key : keys) {
            bool within = true;
            const uint32_t distance = target.getDistance(*this, *reduced, key, within);
            if (!within && (!violated || distance > worst)) {
                worst = distance;
                worstTime = key;
                violated = true;
            }
        }
        if (!violated) break;
        if (Qor_NsaStep* step = reduced->insertNsaStepAtTime(worstTime, nullptr)) {
            getValuesAt(values.data(), worstTime);
            step->setValues(values.data(), values.size());
        } else {
            // No boundary can be added there; nothing more can be fixed.
            break;
        }
    }
    return reduced.release();
}
