#pragma once

#include <cstdint>

#include "StandAlone/Qor_Scene.h"
#include "StandAlone/Qor_XmlTools.h"

class Qor_SsaShow;
class Qor_SsaPage;
class Qor_Writer;

// Base of the SSA scene kinds: the SSA settings over the generic scene; the kinds supply the
// values and write the scene's files.
class Qor_AbstractSsaScene : public Qor_Scene {
public:
    static constexpr unsigned SCENENAME_LENGTH = 15;

    explicit Qor_AbstractSsaScene(Qor_SsaShow* show);
    ~Qor_AbstractSsaScene() override;

    int getType() const override { return 1; }
    virtual uint32_t getFadeIn() const { return _fadeIn; }
    virtual void setFadeIn(uint32_t fadeIn) { _fadeIn = fadeIn; }
    virtual bool isStoppedAtEnd() const { return _stoppedAtEnd; }
    virtual void setStoppedAtEnd(bool stopped) { _stoppedAtEnd = stopped; }
    virtual Qor_SsaPage* getAffectedPage() const { return _page; }
    virtual void setAffectedPage(Qor_SsaPage* page) { _page = page; }
    // Writes the scene's files (3 progress steps) under its index in the file version.
    virtual bool writeTo(Qor_Writer& writer, unsigned long index, unsigned version, unsigned& step,
                         unsigned maxStep, bool dataCompression) = 0;
    // Appends the scene's show-map node to the item node.
    virtual bool exportParametersToXmlNode(xmlNode* parent) const = 0;

    Qor_SsaShow* getSsaShow() const { return _ssaShow; }

private:
    Qor_SsaShow* _ssaShow;
    uint32_t _fadeIn = 0;
    bool _stoppedAtEnd = false;
    Qor_SsaPage* _page = nullptr;
};
