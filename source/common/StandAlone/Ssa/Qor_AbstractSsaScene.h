#pragma once

#include <cstdint>
#include <vector>

#include "ObjectModel/Qor_XmlTools.h"
#include "StandAlone/Qor_Scene.h"

class Qor_SsaShow;
class Qor_SsaPage;
class Qor_Writer;

// Base of the SSA scene kinds: the SSA settings over the generic scene and the writing of the
// scene's files; the kinds supply the values and the cycle duration.
class Qor_AbstractSsaScene : public Qor_Scene {
public:
    static constexpr unsigned SCENENAME_LENGTH = 15;

    explicit Qor_AbstractSsaScene(Qor_SsaShow* show);
    ~Qor_AbstractSsaScene() override;

    bool isValid() const override { return getDurationCycle() != 0; }
    int getType() const override { return 1; }
    uint64_t getDurationOfCycle(unsigned long cycle) const override;
    // Endless (all ones) when the loop count is 0.
    uint64_t getDuration() const override;
    virtual uint32_t getFadeIn() const { return _fadeIn; }
    virtual void setFadeIn(uint32_t fadeIn) { _fadeIn = fadeIn; }
    virtual bool isStoppedAtEnd() const { return _stoppedAtEnd; }
    virtual void setStoppedAtEnd(bool stopped) { _stoppedAtEnd = stopped; }
    virtual Qor_SsaPage* getAffectedPage() const { return _page; }
    virtual void setAffectedPage(Qor_SsaPage* page) { _page = page; }
    // Bracket every write, for kinds that prepare and release sampling state.
    virtual void beginExport() {}
    virtual void endExport() {}
    // Writes the value file, the parameter file and (versions 3 and 4) the picture: 3 steps.
    virtual bool writeTo(Qor_Writer& writer, unsigned long index, unsigned version, unsigned& step,
                         unsigned maxStep, bool dataCompression);
    virtual uint64_t getMemorySize() const { return 0; }
    virtual int _getAffectedPageIndex() const;

    uint8_t getBitFieldSceneParam() const;
    bool exportParametersToByteArray(std::vector<unsigned char>& bytes, uint32_t steps) const;
    bool exportParametersToByteArrayWithStaticFormat(std::vector<unsigned char>& bytes,
                                                     uint32_t steps, unsigned version) const;
    bool exportParametersToXmlNode(xmlNode* parent) const;
    uint32_t _frequency() const;
    // Number of samples of the value file.
    uint64_t getSampleCount() const;

private:
    uint16_t pNextSceneField() const;
    uint16_t pFadeInSamples() const;

    Qor_SsaShow* _ssaShow;
    uint32_t _fadeIn = 0;
    bool _stoppedAtEnd = false;
    Qor_SsaPage* _page = nullptr;
};
