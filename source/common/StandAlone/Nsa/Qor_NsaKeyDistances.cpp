/*
 * Keeps, for each key time of a source scene, how far a reduced scene is from it, and can name the
 * worst key at once. The constructor samples the source; measureAll() must run before
 * measureAfterCut() or worst() mean anything, since it sets the timeline and the first distances.
 * Each measurement updates _distance, _violated and the ordered _violations together.
 */
#include "Qor_NsaKeyDistances.h"

#include <algorithm>

#include "StandAlone/Nsa/Qor_NsaCompressTarget.h"
#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Qor_SamplingCache.h"

namespace {
size_t channelsOf(const Qor_NsaScene& scene) {
    return scene.getShow() ? size_t(scene.getShow()->getChannelsCount()) : 0;
}
}  // namespace

// _source holds one row of _width values per key. The sizes are taken from _keys, which is
// declared first and so is filled before them, not from the moved parameter.
Qor_NsaKeyDistances::Qor_NsaKeyDistances(const Qor_NsaScene& source,
                                         const Qor_NsaCompressTarget& target,
                                         std::vector<uint64_t> keys)
    : _target(target),
      _keys(std::move(keys)),
      _width(std::max(target.getChannelsCount(), channelsOf(source))),
      _source(_keys.size() * _width),
      _values(_width),
      _distance(_keys.size(), 0),
      _violated(_keys.size(), false) {
    Qor_SamplingCache* cache = nullptr;
    for (size_t k = 0; k < _keys.size(); ++k)
        source.getValuesAt(&_source[k * _width], _keys[k], cache);
    Qor_Object::SafeDeleteAndNull(cache);
}

uint64_t Qor_NsaKeyDistances::position(uint64_t time) const {
    if (_cycle == 0) return 0;
    uint64_t u = time + _firstFade;
    // Wraps into 1 to _cycle, so the cycle's end is not folded to 0. With a cycle of 1000 and a
    // first fade of 200, time 800 stays at 1000 and time 900 becomes 100.
    if (u > _cycle) u = (u - 1) % _cycle + 1;
    return u;
}

void Qor_NsaKeyDistances::pIndexPositions(const Qor_NsaScene& reduced) {
    _firstFade = reduced.getFirstStepFadeTime();
    _cycle = reduced.getDurationCycle();
    _byPosition.clear();
    for (size_t k = 0; k < _keys.size(); ++k) _byPosition.emplace_back(position(_keys[k]), k);
    std::sort(_byPosition.begin(), _byPosition.end());
}

void Qor_NsaKeyDistances::measureAll(const Qor_NsaScene& reduced) {
    pIndexPositions(reduced);
    std::vector<size_t> all(_keys.size());
    for (size_t k = 0; k < all.size(); ++k) all[k] = k;
    pMeasure(reduced, all);
}

void Qor_NsaKeyDistances::measureAfterCut(const Qor_NsaScene& reduced, uint64_t from, uint64_t to) {
    // A cut keeps the cycle (its two parts last what the split step lasted) but one in
    // step 0 may change the fade the timeline starts with.
    if (reduced.getFirstStepFadeTime() != _firstFade || reduced.getDurationCycle() != _cycle) {
        measureAll(reduced);
        return;
    }
    // Index 0 makes this the smallest pair at that position, so keys exactly at from are included,
    // as are those at to.
    auto begin =
        std::lower_bound(_byPosition.begin(), _byPosition.end(), std::make_pair(from, size_t(0)));
    std::vector<size_t> inside;
    for (auto it = begin; it != _byPosition.end() && it->first <= to; ++it)
        inside.push_back(it->second);
    // Position order can differ from time order after wrapping: in a cycle of 1000 with a first
    // fade of 200, time 900 is at 100 but time 0 at 200.
    std::sort(inside.begin(), inside.end());
    pMeasure(reduced, inside);
}

void Qor_NsaKeyDistances::pMeasure(const Qor_NsaScene& reduced,
                                   const std::vector<size_t>& indexes) {
    Qor_SamplingCache* cache = nullptr;
    for (size_t k : indexes) {
        // The old distance is part of the set's key, so the entry must go before _distance
        // changes.
        if (_violated[k]) _violations.erase({0xFFFFFFFFu - _distance[k], k});
        reduced.getValuesAt(_values.data(), _keys[k], cache);
        bool within = true;
        _distance[k] = _target.getDistance(sourceValues(k), _values.data(), within);
        _violated[k] = !within;
        if (!within) _violations.insert({0xFFFFFFFFu - _distance[k], k});
    }
    Qor_Object::SafeDeleteAndNull(cache);
}

bool Qor_NsaKeyDistances::worst(size_t& index) const {
    if (_violations.empty()) return false;
    index = _violations.begin()->second;
    return true;
}
