/*
 * Declares the zone of an NSA show as a set of plain settings on top of the channel selection it
 * inherits. The setters store values without checking them; range limits are applied when the zone
 * is exported or read from XML. The link to the show is what lets the zone find its scenes and
 * turn a scene pointer into an index.
 */
#pragma once

#include <cstdint>
#include <list>
#include <vector>

#include "ObjectModel/Qor_XmlShowSpecification.h"
#include "StandAlone/Qor_SaZone.h"
#include "StandAlone/Qor_StandAloneTypeAndConstants.h"

class Qor_NsaShow;
class Qor_NsaScene;
class Qor_NsaSpecification;

// A zone of an NSA show with its start scene, scene merging, synchronisation and user-action
// settings; written as one block of "Show.nsa".
class Qor_NsaZone : public Qor_SaZone, public Qor_StandAloneTypeAndConstants {
public:
    // The numbers are part of the data: exportToByteArray writes the value as one byte, and
    // XmlNodeSpec uses it as an index into its texts.
    enum SceneMergeMode : int32_t { OnlyOneScene = 0, SceneMergeLtp = 1, SceneMergeHtp = 2 };

    class XmlNodeSpec : public Qor_XmlShowSpecification::XmlNode {
    public:
        const char* getXmlNodeName() const override { return "zone"; }
        const char* getXmlProp(int index) const override;
        const char* getXmlPropValue(int index) const override;
        const char* getXmlPropValue(int index, int value) const override;
        const char* getXmlChildNodeName(int index) const override;
        const char* getXmlChildNodeValue(int index, int value) const override;
    };

    Qor_NsaZone(Qor_NsaShow* show, bool defaultState);
    Qor_NsaZone(Qor_NsaShow* show, const std::vector<bool>& affectedChannels);
    ~Qor_NsaZone() override;

    bool exportToByteArray(std::vector<unsigned char>& bytes) override;
    std::string getExportFileName(unsigned number) const override;
    virtual void setSceneMergeMode(SceneMergeMode mode) { _sceneMergeMode = mode; }
    virtual SceneMergeMode getSceneMergeMode() const { return _sceneMergeMode; }
    xmlNode* toXmlNode() const override;
    bool fromXmlNode(const xmlNode* node) override;

    void setSynchronisationEnabled(bool value) { _synchronisationEnabled = value; }
    bool isSynchronisationEnabled() const { return _synchronisationEnabled; }
    // Keeps all 32 bits, though the binary block carries the low 16.
    void setSynchronisationId(uint32_t id) { _synchronisationId = id; }
    uint32_t getSynchronisationId() const { return _synchronisationId; }
    void setUserActionAllowed(bool value) { _userActionAllowed = value; }
    bool isUserActionAllowed() const { return _userActionAllowed; }
    void setStartScene(SceneIndex scene) { _startScene = scene; }
    // Stores the scene's index in the show, not the pointer, so the zone does not follow the scene
    // if its index changes later.
    void setStartScene(const Qor_NsaScene* scene);
    SceneIndex getStartScene() const { return _startScene; }

    std::list<Qor_NsaSceneAndIndex> getAffectedScenes() const;
    // User action is bit 0, and the other bits stay zero. The synchronisation switch is not part
    // of this byte; it is saved through the XML.
    unsigned char getParamBitField() const { return _userActionAllowed ? 1 : 0; }
    bool loadFromByteArray(const std::vector<unsigned char>& bytes,
                           const Qor_NsaSpecification& specification, unsigned offset);
    Qor_NsaShow* getNsaShow() const { return _nsaShow; }

    static const XmlNodeSpec& getNodeSpec();

private:
    // Not owned: the destructor leaves it alone. It may be null, which setStartScene and
    // getAffectedScenes both check.
    Qor_NsaShow* _nsaShow;
    SceneMergeMode _sceneMergeMode = OnlyOneScene;
    bool _synchronisationEnabled = false;
    uint32_t _synchronisationId = 0;
    bool _userActionAllowed = true;
    SceneIndex _startScene = SceneIndex_NotSet;
    std::vector<uint16_t> _reservedWords;
};
