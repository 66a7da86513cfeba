/*
 * Produces the value file of a scene record by record while a reader pulls bytes. One sample is
 * always held ahead in _previous; underflow samples on from there, counts equal neighbours when
 * merging is on, and exposes one record as the get area. The record count is final only once the
 * reader has reached the end.
 */
#include "Qor_BufferStreamAbstractSsaScene.h"

#include <new>
#include <ostream>

#include "StandAlone/Qor_SamplingCache.h"
#include "StandAlone/Ssa/Qor_AbstractSsaScene.h"
#include "StandAlone/Ssa/Qor_SsaBytes.h"

std::unique_ptr<Qor_BufferStreamAbstractSsaScene> Qor_BufferStreamAbstractSsaScene::create(
    const Qor_AbstractSsaScene& scene, bool merge) {
    try {
        return std::unique_ptr<Qor_BufferStreamAbstractSsaScene>(
            new Qor_BufferStreamAbstractSsaScene(scene, merge));
    } catch (const std::bad_alloc&) {
        // The constructor allocates the sample arrays and the record, so running out of memory
        // there ends here as an error and a null result.
        QOR_SET_ERROR(Qor_Error_System_OutOfMemory, "");
        return nullptr;
    }
}

Qor_BufferStreamAbstractSsaScene::Qor_BufferStreamAbstractSsaScene(
    const Qor_AbstractSsaScene& scene, bool merge)
    : Qor_Object("Qor_BufferStreamAbstractSsaScene"),
      _scene(scene),
      _current(size_t(scene._channelsCount())),
      _previous(size_t(scene._channelsCount())),
      _merge(merge),
      _frequency(scene._frequency()) {
    // Sample 0 becomes the first pending sample, which is why _nextSample starts at 1.
    pSample(0, _previous);
    _record.reserve(_previous.size() + 2);
    _totalSamples = scene.getSampleCount();
    // An empty get area makes the first read call underflow.
    setg(nullptr, nullptr, nullptr);
}

Qor_BufferStreamAbstractSsaScene::~Qor_BufferStreamAbstractSsaScene() { delete _cache; }

void Qor_BufferStreamAbstractSsaScene::pSample(uint64_t sample,
                                               std::vector<unsigned char>& values) {
    // Sample 3 at a frequency of 40 is taken at 75 ms; a frequency of 0 puts every sample at time
    // 0.
    const uint64_t time = _frequency ? sample * 1000 / _frequency : 0;
    if (!values.empty()) _scene.getValuesAt(values.data(), time, _cache);
}

Qor_BufferStreamAbstractSsaScene::int_type Qor_BufferStreamAbstractSsaScene::underflow() {
    if (gptr() < egptr()) return traits_type::to_int_type(*gptr());
    // The comparison is strict because at _nextSample equal to _totalSamples the last pending
    // sample still has to be written.
    if (_nextSample > _totalSamples) return traits_type::eof();
    if (_recordCount == 0xFFFFFFFF) {
        getClassErrorStream() << "[Qor_BufferStreamAbstractSsaScene::underflow()]stepCount reach "
                              << 4294967295u << ", Scene export is interrupted" << std::endl;
        return traits_type::eof();
    }
    uint16_t repeat = 1;
    while (_nextSample < _totalSamples) {
        pSample(_nextSample, _current);
        // With merging, samples A A B give the records (2, A) and (1, B). A run also ends at
        // 65535, the largest count the 16-bit field can hold.
        if (!_merge || _current != _previous || repeat == 65535) break;
        ++repeat;
        ++_nextSample;
    }
    ++_recordCount;
    _record.clear();
    Qor_SsaBytes::put16(_record, repeat);
    _record.insert(_record.end(), _previous.begin(), _previous.end());
    // The sample that ended the run becomes the pending one. If the loop ended at the last sample
    // instead, the swapped-in values are stale, but the next call returns end of file before using
    // them.
    _previous.swap(_current);
    ++_nextSample;
    char* begin = reinterpret_cast<char*>(_record.data());
    // The get area points into _record, which the next underflow overwrites, so just one record is
    // held at a time.
    setg(begin, begin, begin + _record.size());
    return traits_type::to_int_type(*gptr());
}
