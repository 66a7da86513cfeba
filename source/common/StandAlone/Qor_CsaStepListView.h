#pragma once

#include <utility>

#include "StandAlone/Qor_CsaScene.h"

// A scene whose step list is another computed scene's: every step primitive reaches that
// scene, so steps added through the view belong to it. The views between generations
// build on it.
template <typename Base>
class Qor_CsaStepListView : public Base {
public:
    size_t pGetStepsCount() const override { return _stepsOf->getStepsCount(); }
    void pAddStep(Qor_CsaStep* step) override { _stepsOf->addStep(step); }
    void pSetStep(size_t index, Qor_CsaStep* step) override { _stepsOf->setStep(index, step); }
    bool pRemoveStep(size_t index) override { return _stepsOf->removeStep(index); }
    Qor_CsaStep* pGetStep(size_t index) const override { return _stepsOf->getStep(index); }
    void pClearStepVector() override { _stepsOf->clearStepVector(); }
    uint32_t pGetKey() const override { return _stepsOf->getKey(); }
    Qor_CsaScene::StepVector::const_iterator begin() const override {
        return static_cast<const Qor_CsaScene*>(_stepsOf)->begin();
    }
    Qor_CsaScene::StepVector::const_iterator end() const override {
        return static_cast<const Qor_CsaScene*>(_stepsOf)->end();
    }
    Qor_CsaScene::StepVector::iterator begin() override { return _stepsOf->begin(); }
    Qor_CsaScene::StepVector::iterator end() override { return _stepsOf->end(); }

protected:
    template <typename... Args>
    explicit Qor_CsaStepListView(Qor_CsaScene* stepsOf, Args&&... args)
        : Base(std::forward<Args>(args)...), _stepsOf(stepsOf) {}

private:
    Qor_CsaScene* _stepsOf;
};
