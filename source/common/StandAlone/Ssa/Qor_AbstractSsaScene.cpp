/*
 * Computes an SSA scene's durations and sample counts and writes its files through a Qor_Writer.
 * writeTo leads: it checks the limits, streams the values, then writes the parameters in the form
 * the version asks for, and a picture for versions 3 and 4. The order matters, since the step
 * count in the parameters is known only after the value stream has been read. Times are in
 * milliseconds and become samples through the show's frequency.
 */
#include "Qor_AbstractSsaScene.h"

#include <istream>
#include <ostream>

#include "ObjectModel/Qor_XmlShowSpecification.h"
#include "StandAlone/Qor_ShowXml.h"
#include "StandAlone/Qor_Writer.h"
#include "StandAlone/Ssa/Qor_BufferStreamAbstractSsaScene.h"
#include "StandAlone/Ssa/Qor_SsaBytes.h"
#include "StandAlone/Ssa/Qor_SsaFileNames.h"
#include "StandAlone/Ssa/Qor_SsaPage.h"
#include "StandAlone/Ssa/Qor_SsaShow.h"
#include "StandAlone/Ssa/Qor_SsaZone.h"

namespace {
using S = Qor_XmlShowSpecification;

// Byte offsets inside the fixed-size parameter block. The channel flags start at offset 0, one
// byte each, so channels is a count as well as the end of the flags; size is the length of the
// whole block.
struct StaticSceneLayout {
    size_t channels, steps, loops, flags, next, fadeIn, name, size;
};
// Version 1: 512 flags, steps in bytes 512 to 515, and 18 bytes from 522 to the end at 540 for the
// name.
constexpr StaticSceneLayout kParamScene{512, 512, 516, 517, 518, 520, 522, 540};
// Version 2: the same order after 1024 flags. Bytes 1034 to 1037, between fade-in and name, stay
// zero.
constexpr StaticSceneLayout kParamScene2{1024, 1024, 1028, 1029, 1030, 1032, 1038, 1056};
}  // namespace

Qor_AbstractSsaScene::Qor_AbstractSsaScene(Qor_SsaShow* show) : Qor_Scene(show), _ssaShow(show) {}

Qor_AbstractSsaScene::~Qor_AbstractSsaScene() = default;

uint64_t Qor_AbstractSsaScene::getDurationOfCycle(unsigned long cycle) const {
    // The fade-in lengthens the first cycle only: with a cycle of 10000 and a fade-in of 2000,
    // cycle 0 lasts 12000 and later ones 10000.
    return cycle == 0 ? getDurationCycle() + getFadeIn() : getDurationCycle();
}

uint64_t Qor_AbstractSsaScene::getDuration() const {
    if (getLoopCount() == 0) return ~uint64_t(0);
    // Three loops of 10000 with a fade-in of 2000 give 32000.
    return getDurationCycle() * getLoopCount() + getFadeIn();
}

uint32_t Qor_AbstractSsaScene::_frequency() const {
    // Without a show the frequency is 0, which makes the fade-in 0 samples and the sample count 1.
    return _ssaShow ? _ssaShow->getFrequency() : 0;
}

uint64_t Qor_AbstractSsaScene::getSampleCount() const {
    const uint64_t cycle = getDurationCycle();
    // The views answer the fade-in of the scene they show, never this base's own field.
    const uint64_t fadeIn = getFadeIn();
    // A fade-in longer than the cycle leaves nothing to sample but the first value.
    const uint64_t duration =
        getLoopCount() == 0 ? getDurationOfCycle(1) : (cycle > fadeIn ? cycle - fadeIn : 0);
    // At a frequency of 40, a cycle of 10000 and a fade-in of 2000, counted loops give 40 * 8000 /
    // 1000 = 320 samples, while endless ones cover the whole cycle, 400.
    const uint64_t samples = uint64_t(_frequency()) * duration / 1000;
    // At least one, because the value stream takes sample 0 in any case.
    return samples ? samples : 1;
}

uint8_t Qor_AbstractSsaScene::getBitFieldSceneParam() const {
    // A next scene combined with a jumped scene gives 3; the bit of value 4 is not set here.
    return uint8_t((getUseNextScene() ? 1 : 0) | (isJumpedScene() ? 2 : 0) |
                   (_stoppedAtEnd ? 8 : 0));
}

uint16_t Qor_AbstractSsaScene::pNextSceneField() const {
    // The index is stored less one, so a next index of 1 and no next scene both give 0; bit 1 of
    // the flags tells them apart.
    return getUseNextScene() ? uint16_t(getNextSceneIndex() - 1) : 0;
}

uint16_t Qor_AbstractSsaScene::pFadeInSamples() const {
    // A fade-in of 2500 at a frequency of 40 gives 100. The cast keeps 16 bits, so larger values
    // must be refused beforehand, as writeTo does.
    return uint16_t(uint64_t(getFadeIn()) * _frequency() / 1000);
}

int Qor_AbstractSsaScene::_getAffectedPageIndex() const {
    if (!_ssaShow) {
        getClassErrorStream()
            << "[Qor_AbstractSsaScene::_getAffectedPageIndex] parent of SsaScene should be SsaShow"
            << std::endl;
        QOR_SET_ERROR(Qor_Error_UsageError, "");
        // The negative result makes exportParametersToByteArray fail; a scene without a page gives
        // 0, which is written as it is.
        return -1;
    }
    if (!_page) return 0;
    const uint32_t index = _ssaShow->getIndexOfPage(_page);
    if (index < 0x10000) return int(index);
    getClassErrorStream() << "[Qor_AbstractSsaScene::_getAffectedPageIndex] index of page is "
                          << index << " that is outside allowed range" << std::endl;
    QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "");
    return 0;
}

// Appends the variable-length parameters of versions 3 and 4. When it returns false, the fields
// before the failing one are already in bytes, so the caller must drop them, as writeTo does.
bool Qor_AbstractSsaScene::exportParametersToByteArray(std::vector<unsigned char>& bytes,
                                                       uint32_t steps) const {
    const std::string name = getName().toLatin1String();
    Qor_SsaBytes::put16(bytes, 18);
    Qor_SsaBytes::put16(bytes, 1);
    Qor_SsaBytes::put32(bytes, steps);
    bytes.push_back(uint8_t(getLoopCount()));
    bytes.push_back(getBitFieldSceneParam());
    Qor_SsaBytes::put16(bytes, pNextSceneField());
    Qor_SsaBytes::put16(bytes, pFadeInSamples());
    Qor_SsaBytes::put16(bytes, uint16_t(_channelsCount()));
    // The length counts the end byte: "Intro" is written as 6. The page index comes between this
    // length and the name itself.
    if (!Qor_SsaBytes::putNameLength(bytes, name)) return false;
    const int page = _getAffectedPageIndex();
    if (page < 0) return false;
    Qor_SsaBytes::put16(bytes, uint16_t(page));
    bytes.insert(bytes.end(), name.begin(), name.end());
    bytes.push_back(0);
    return true;
}

bool Qor_AbstractSsaScene::exportParametersToByteArrayWithStaticFormat(
    std::vector<unsigned char>& bytes, uint32_t steps, unsigned version) const {
    const StaticSceneLayout& at = version == 1 ? kParamScene : kParamScene2;
    // Replaces whatever bytes held, unlike the appending form, and zeroes the fields and gaps not
    // set below.
    bytes.assign(at.size, 0);
    // Without a page or a zone, each channel of the scene is flagged as affected.
    const Qor_SsaZone* zone = _page ? _page->getAffectedZone() : nullptr;
    const uint64_t channels = _channelsCount();
    // The block has room for a fixed number of channels; the device never plays more.
    for (uint64_t c = 0; c < channels && c < at.channels; ++c)
        bytes[c] = !zone || zone->isAffectedChannel(c) ? 1 : 0;
    // The 32-bit step count goes in as low half, then high half: 70000 becomes 4464 and 1.
    Qor_SsaBytes::set16(bytes, at.steps, uint16_t(steps));
    Qor_SsaBytes::set16(bytes, at.steps + 2, uint16_t(steps >> 16));
    bytes[at.loops] = uint8_t(getLoopCount());
    bytes[at.flags] = getBitFieldSceneParam();
    Qor_SsaBytes::set16(bytes, at.next, pNextSceneField());
    Qor_SsaBytes::set16(bytes, at.fadeIn, pFadeInSamples());
    std::string name = getName().toLatin1String();
    // Cut to 15 of the 18 bytes available, so zero bytes from the initial fill always end the
    // name.
    if (name.size() > SCENENAME_LENGTH) name.resize(SCENENAME_LENGTH);
    std::copy(name.begin(), name.end(), bytes.begin() + long(at.name));
    return true;
}

bool Qor_AbstractSsaScene::exportParametersToXmlNode(xmlNode* parent) const {
    xmlNode* scene = Qor_ShowXml::addEmptyChild(parent, S::ShowMapNodeScene);
    // The name is UTF-8 here, while both binary parameter forms use Latin-1.
    Qor_ShowXml::setProp(scene, S::ShowMapPropName, getName().toUtf8String());
    Qor_ShowXml::setProp(scene, S::ShowMapPropAffectedPage,
                         std::to_string(_getAffectedPageIndex()));
    Qor_ShowXml::setProp(scene, S::ShowMapPropHasPicture, getPicture() ? "yes" : "no");
    return true;
}

bool Qor_AbstractSsaScene::writeTo(Qor_Writer& writer, unsigned long index, unsigned version,
                                   unsigned& step, unsigned maxStep, bool dataCompression) {
    // Calls endExport on every way out of writeTo, early returns and exceptions included. It is
    // created after beginExport, so a beginExport that throws is not paired with an endExport.
    struct Bracket {
        Qor_AbstractSsaScene& scene;
        ~Bracket() { scene.endExport(); }
    };
    beginExport();
    Bracket bracket{*this};
    if (!isValid()) {
        // A scene with an empty cycle is skipped as a success. Its three steps are still counted,
        // so the overall progress stays in line with maxStep.
        step += 3;
        return true;
    }
    // Both parameter forms keep one byte of loops, 0 being endless: a wrapped count would
    // play another scene.
    if (getLoopCount() > 0xFF) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "loopCount > UINT8_MAX");
        return false;
    }
    // The fade-in is told in 16 bits of samples.
    if (uint64_t(getFadeIn()) * _frequency() / 1000 > 0xFFFF) {
        QOR_SET_ERROR(Qor_Error_OutOfBoundsParameter, "fade-in samples > UINT16_MAX");
        return false;
    }
    using N = Qor_SsaFileNames;
    const Qor_WString name = getName();
    writer.emitBigStepWritingProgress(step++, maxStep,
                                      Qor_WString(L"Writing values of scene " + name));
    std::unique_ptr<Qor_BufferStreamAbstractSsaScene> buffer =
        Qor_BufferStreamAbstractSsaScene::create(*this, dataCompression);
    // create has already set the error.
    if (!buffer) return false;
    {
        std::istream stream(buffer.get());
        // The size is given as 0, read to the end, because merging makes the length unknown in
        // advance.
        if (!writer.writeFile(N::scene(index, N::SceneValues), stream, 0)) return false;
    }
    // The buffer counts records while it is being read, so this is right only after writeFile has
    // consumed the stream; earlier it would be 0.
    const uint32_t steps = buffer->getStepCount();
    writer.emitBigStepWritingProgress(step++, maxStep,
                                      Qor_WString(L"Writing parameters of scene " + name));
    std::vector<unsigned char> bytes;
    switch (version) {
        case 1:
        case 2:
            // These versions write no picture; its step is counted here to keep the total at
            // three.
            ++step;
            return exportParametersToByteArrayWithStaticFormat(bytes, steps, version) &&
                   writer.writeFile(N::scene(index, N::SceneStaticParameters), bytes);
        case 3:
        case 4:
            if (!exportParametersToByteArray(bytes, steps) ||
                !writer.writeFile(N::scene(index, N::SceneParameters), bytes))
                return false;
            if (!getPicture()) {
                ++step;
                return true;
            }
            writer.emitBigStepWritingProgress(step++, maxStep,
                                              Qor_WString(L"Writing picture of scene " + name));
            // A size of 0 has the writer read the picture stream to its end.
            return writer.writeFile(N::scene(index, N::ScenePicture), *getPicture(), 0);
        default:
            break;
    }
    // The version is looked at only after the values, so the value file has been written by now.
    getClassErrorStream() << " unknown format " << version << std::endl;
    QOR_SET_ERROR(Qor_Error_InvalidArgument, "");
    return false;
}
