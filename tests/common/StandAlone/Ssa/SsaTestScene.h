#pragma once

#include <string>
#include <vector>

#include "Qor_Writer.h"
#include "StandAlone/Qor_ShowXml.h"
#include "StandAlone/Ssa/Qor_AbstractSsaScene.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"

// A scene that writes one marker value file in its three progress steps, so that the show's
// file order and progress can be seen without the sampling.
class SsaTestScene : public Qor_AbstractSsaScene {
public:
    explicit SsaTestScene(Qor_SsaShow* show)
        : Qor_Object("SsaTestScene"), Qor_AbstractSsaScene(show) {}
    ~SsaTestScene() override { deleteAndCleanContents(); }

    bool isValid() const override { return true; }
    uint64_t getDurationCycle() const override { return 1000; }
    uint64_t getDurationOfCycle(unsigned long) const override { return 1000; }
    uint64_t getDuration() const override { return 1000; }
    bool writeTo(Qor_Writer& writer, unsigned long index, unsigned, unsigned& step,
                 unsigned maxStep, bool) override {
        writer.emitBigStepWritingProgress(step, maxStep, Qor_WString(L"Writing scene"));
        step += 3;
        return writer.writeFile("Scene_" + std::to_string(index) + ".sdv",
                                std::vector<unsigned char>{uint8_t(index)});
    }
    bool exportParametersToXmlNode(xmlNode* parent) const override {
        Qor_ShowXml::addEmptyChild(parent, "Scene");
        return true;
    }
};
