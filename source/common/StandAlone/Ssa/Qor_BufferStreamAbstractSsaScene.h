#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Runtime/Qor_Object.h"
#include "Runtime/Qor_StreamBuffer.h"

class Qor_AbstractSsaScene;
class Qor_SamplingCache;

// The value file of an SSA scene as a stream: each record is a 16-bit repeat count and one
// sample of every channel, sampled while the reader reads so that no scene is held whole.
class Qor_BufferStreamAbstractSsaScene : public Qor_StreamBuffer, public virtual Qor_Object {
public:
    // Null with error 11 when the sample arrays cannot be allocated.
    static std::unique_ptr<Qor_BufferStreamAbstractSsaScene> create(
        const Qor_AbstractSsaScene& scene, bool merge);
    ~Qor_BufferStreamAbstractSsaScene() override;

    uint32_t getStepCount() const { return _recordCount; }
    uint64_t getTotalSamples() const { return _totalSamples; }

protected:
    int_type underflow() override;

private:
    Qor_BufferStreamAbstractSsaScene(const Qor_AbstractSsaScene& scene, bool merge);
    void pSample(uint64_t sample, std::vector<unsigned char>& values);

    const Qor_AbstractSsaScene& _scene;
    std::vector<unsigned char> _current;
    std::vector<unsigned char> _previous;
    uint64_t _nextSample = 1;
    uint64_t _totalSamples = 1;
    std::vector<unsigned char> _record;
    uint32_t _recordCount = 0;
    bool _merge;
    uint32_t _frequency;
    Qor_SamplingCache* _cache = nullptr;
};
