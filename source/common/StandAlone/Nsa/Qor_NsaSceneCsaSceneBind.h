#pragma once

#include "StandAlone/Nsa/Qor_NsaScene.h"
#include "StandAlone/Qor_CsaStepListView.h"

// An NSA scene of an NSA show that presents a computed scene in place: steps, loops, names
// and fades come from the computed scene, which it never owns or deletes.
class Qor_NsaSceneCsaSceneBind : public Qor_CsaStepListView<Qor_NsaScene> {
public:
    Qor_NsaSceneCsaSceneBind(Qor_NsaShow* show, Qor_CsaScene* wrapped);
    ~Qor_NsaSceneCsaSceneBind() override;

    uint32_t getLoopCount() const override;
    bool isValid() const override;
    Qor_WString getName() const override;
    std::istream* getPicture() const override;
    // The computed scene keeps its steps: nothing to clean here.
    void deleteAndCleanContents() override {}
    bool isUserSkipped() const override;
    bool getFadeTransition() const override;
    void setFadeTransition(bool value) override;
    // The first step's fade when the computed scene fades in, else 0.
    uint32_t getFadeIn() const override;

    Qor_CsaScene* getWrapped() const { return _wrapped; }

private:
    Qor_CsaScene* _wrapped;
};
