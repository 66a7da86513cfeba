#pragma once

#include "StandAlone/Qor_CsaScene.h"
#include "StandAlone/Qor_CsaStepListView.h"

class Qor_NsaScene;

// A computed scene of a CSA show that presents an NSA scene in place: steps, loops, names
// and values come from the NSA scene, which it never owns or deletes. Its next-scene link,
// port and time triggers are its own, filled from the NSA show's rules.
class Qor_CsaSceneNsaSceneBind : public Qor_CsaStepListView<Qor_CsaScene> {
public:
    Qor_CsaSceneNsaSceneBind(const Qor_Show* show, Qor_NsaScene* wrapped);
    ~Qor_CsaSceneNsaSceneBind() override;

    uint32_t getLoopCount() const override;
    bool isJumpedScene() const override;
    bool isValid() const override;
    Qor_WString getName() const override;
    std::istream* getPicture() const override;
    // Only the view's own triggers: the NSA scene and its steps stay.
    void deleteAndCleanContents() override;
    uint64_t getDurationCycle() const override;
    unsigned char getValueAt(unsigned long channel, unsigned long long time) const override;
    bool isUserSkipped() const override;
    uint64_t getDurationOfCycle(unsigned long cycle) const override;
    bool getFadeTransition() const override;

    Qor_NsaScene* getWrapped() const { return _wrapped; }

private:
    Qor_NsaScene* _wrapped;
};
