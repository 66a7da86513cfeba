/*
 * Reduces a scene to fewer steps while its values at the key times stay close to the original. A
 * target first fixes how far each 8-bit channel and each 16-bit pair may stray, and getDistance()
 * turns a violation into one number that can be ranked. compressBasic() then starts from the first
 * and last steps alone and repeatedly cuts the reduced scene at the key Qor_NsaKeyDistances
 * reports as worst, copying the source's values there. It stops when no key is out of tolerance,
 * when no cut can be made or when its pass limit is reached.
 */
#include "Qor_NsaCompressTarget.h"

#include <memory>
#include <vector>

#include "StandAlone/Nsa/Qor_NsaKeyDistances.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Nsa/Qor_NsaShow.h"
#include "StandAlone/Nsa/Qor_NsaStep.h"
#include "StandAlone/Nsa/Qor_NsaZone.h"

Qor_NsaCompressTarget::Qor_NsaCompressTarget(const Qor_Show* show, unsigned char tolerance)
    : _show(show) {
    // The same number serves both scales, so a tolerance of 5 allows 5 of 255 on a channel but 5
    // of 65535 on a pair.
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
    // Without a show both lists stay empty, so getDistance() finds nothing to compare and returns
    // 0.
    if (!_show) return;
    for (uint32_t c = 0; c < _show->getChannelsCount(); ++c) {
        // Left to the pair loop below: compared alone, a low byte going from 255 to 0 would look
        // like a large jump when the 16-bit value moved by 1.
        if (_show->isHighPrecisionChannel(c)) continue;
        if (zone && !zone->isAffectedChannel(c)) continue;
        _channelTolerances[c] =
            _show->channelSetting(c).hasFadeFlag() ? fadeTolerance : noFadeTolerance;
    }
    for (const auto& [msb, lsb] : _show->getMsbMap()) {
        // One half inside the zone is enough to keep the pair, since its value needs both bytes.
        if (zone && !zone->isAffectedChannel(msb) && !zone->isAffectedChannel(lsb)) continue;
        // The fade flag of the high byte's channel decides for the whole pair.
        _pairTolerances[Qor_HighPrecisionChannel(msb, lsb)] =
            _show->channelSetting(msb).hasFadeFlag() ? fadePairTolerance : noFadePairTolerance;
    }
    _channelList.assign(_channelTolerances.begin(), _channelTolerances.end());
    _pairList.assign(_pairTolerances.begin(), _pairTolerances.end());
}

uint32_t Qor_NsaCompressTarget::getDistance(const Qor_NsaScene& a, const Qor_NsaScene& b,
                                            unsigned long long time, bool& withinTolerance) const {
    // Scenes write their own channel count, which may exceed the target's.
    const size_t count =
        std::max(getChannelsCount(), size_t(a.getShow() ? a.getShow()->getChannelsCount() : 0));
    // Both buffers must reach the target's channel count because getDistance() indexes them by its
    // channels. They start at zero, so a channel that a shorter scene does not fill compares as 0.
    std::vector<unsigned char> va(count),
        vb(std::max(count, size_t(b.getShow() ? b.getShow()->getChannelsCount() : 0)));
    a.getValuesAt(va.data(), time);
    b.getValuesAt(vb.data(), time);
    return getDistance(va.data(), vb.data(), withinTolerance);
}

uint32_t Qor_NsaCompressTarget::getDistance(const unsigned char* va, const unsigned char* vb,
                                            bool& withinTolerance) const {
    uint32_t result = 0;
    const auto* channels = _channelList.data();
    for (size_t i = 0, n = _channelList.size(); i < n; ++i) {
        const unsigned char x = va[channels[i].first], y = vb[channels[i].first];
        const uint32_t d = x > y ? x - y : y - x;
        const uint32_t t = channels[i].second;
        if (d <= t) continue;
        withinTolerance = false;
        // The tolerance ranks first, in the upper 16 bits, and the difference second. The factor
        // 257 brings 8-bit values to the pairs' scale (255 becomes 65535). With tolerance 2 and
        // difference 3 the upper half is 65021; with tolerance 10 and difference 200 it is 62965,
        // so the first counts as worse. The largest result, for tolerance 0 and difference 255, is
        // 0xFFFFFFFF and still fits.
        result = std::max(result, (65535u - 257u * t) * 65536u + 257u * d);
    }
    for (const auto& [pair, t] : _pairList) {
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
    // The first and last steps are kept in any case, so two steps or fewer leave nothing to
    // remove.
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
    // The closing fade takes what the first step and the last wait leave, which keeps the cycle's
    // length. A cycle of 1000 with a first step of 200 and a last wait of 100 gives a fade of 700.
    const uint64_t middle = getDurationCycle() - last->getWaitTime() - first->getDuration();
    closing->setFadeTime(uint64_t(middle));
    reduced->takeOwnerShip(closing);
    reduced->addNsaStep(closing);

    const std::set<uint64_t> keySet = getKeyTime();
    // Copied from a set, so the keys are unique and increasing; the distance code relies on index
    // order being time order.
    const std::vector<uint64_t> keys(keySet.begin(), keySet.end());
    Qor_NsaKeyDistances distances(*this, target, keys);
    distances.measureAll(*reduced);
    const size_t channels = static_cast<size_t>(_channelsCount());
    // The bound ends the loop even if a key stays out of tolerance after its cut.
    for (size_t pass = 0; pass <= keys.size(); ++pass) {
        size_t worst = 0;
        if (!distances.worst(worst)) break;
        const uint64_t time = keys[worst];
        // The cut changes the timeline only inside the step it splits.
        unsigned long long inStep = 0;
        const uint32_t active = reduced->getActiveStepAtTime(time, inStep);
        // Bounds of the step about to be split, taken before the cut changes the steps. A key at
        // position 450 that is 150 into a step of 400 gives 300 to 700.
        const uint64_t from = distances.position(time) - inStep;
        const uint64_t to = from + reduced->getStep(active)->getDuration();
        Qor_NsaStep* step = reduced->insertNsaStepAtTime(time, nullptr);
        // No boundary can be added there; nothing more can be fixed.
        if (!step) break;
        step->setValues(distances.sourceValues(worst), channels);
        distances.measureAfterCut(*reduced, from, to);
    }
    return reduced.release();
}
