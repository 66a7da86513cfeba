#pragma once

#include <cstddef>
#include <cstdint>
#include <set>
#include <utility>
#include <vector>

class Qor_NsaCompressTarget;
class Qor_NsaScene;

// The step reduction's view of a source scene's key times: the source's values at each key,
// sampled once, and the distance of the reduced scene from them. A cut only changes the
// reduced scene inside the step it splits, so only the keys there are measured again.
class Qor_NsaKeyDistances {
public:
    Qor_NsaKeyDistances(const Qor_NsaScene& source, const Qor_NsaCompressTarget& target,
                        std::vector<uint64_t> keys);

    void measureAll(const Qor_NsaScene& reduced);
    // After a cut that split the step covering [from, to] of the timeline; everything is
    // measured again when the cut moved the timeline's start.
    void measureAfterCut(const Qor_NsaScene& reduced, uint64_t from, uint64_t to);
    // The key out of tolerance with the largest distance, the earliest on equal distances.
    bool worst(size_t& index) const;
    const unsigned char* sourceValues(size_t index) const { return &_source[index * _width]; }
    // Where a scene time falls on the reduced scene's timeline, counted as its step walk
    // counts it: from the start of step 0's fade, wrapping at the cycle's end.
    uint64_t position(uint64_t time) const;

private:
    void pIndexPositions(const Qor_NsaScene& reduced);
    // Indexes in increasing time order, so that the sampling cache walks forward.
    void pMeasure(const Qor_NsaScene& reduced, const std::vector<size_t>& indexes);

    const Qor_NsaCompressTarget& _target;
    std::vector<uint64_t> _keys;
    size_t _width;
    std::vector<unsigned char> _source;
    std::vector<unsigned char> _values;
    std::vector<uint32_t> _distance;
    std::vector<bool> _violated;
    // (0xFFFFFFFF - distance, index): the first entry is the worst key.
    std::set<std::pair<uint32_t, size_t>> _violations;
    uint64_t _firstFade = 0;
    uint64_t _cycle = 0;
    // (position, index) of every key, in increasing position.
    std::vector<std::pair<uint64_t, size_t>> _byPosition;
};
