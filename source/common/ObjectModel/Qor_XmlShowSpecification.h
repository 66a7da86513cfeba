#pragma once

// The XML description of show-model elements.
class Qor_XmlShowSpecification {
public:
    // Element and attribute names of "show_map.xml".
    static const char* const ShowMapNodeRoot;
    static const char* const ShowMapNodeTimestamp;
    static const char* const ShowMapNodeUuid;
    static const char* const ShowMapNodeQorVersion;
    static const char* const ShowMapNodeSoftware;
    static const char* const ShowMapNodeChannelsCount;
    static const char* const ShowMapNodeChannelsSettings;
    static const char* const ShowMapNodeScenes;
    static const char* const ShowMapNodeScene;
    static const char* const ShowMapNodePages;
    static const char* const ShowMapNodePage;
    static const char* const ShowMapNodeZones;
    static const char* const ShowMapNodeZone;
    static const char* const ShowMapNodeTimeTrigger;
    static const char* const ShowMapNodeItem;
    static const char* const ShowMapNodeSynchronization;
    static const char* const ShowMapPropCount;
    static const char* const ShowMapPropIndex;
    static const char* const ShowMapPropName;
    static const char* const ShowMapPropAffectedZone;
    static const char* const ShowMapPropAffectedPage;
    static const char* const ShowMapPropHasPicture;
    static const char* const ShowMapPropEnabled;
    static const char* const ShowMapPropId;
    static const char* const ShowMapPropUserActionAllowed;

    // One element's description: its name, its attributes and their values,
    // its children. Every answer is a NUL-terminated text owned by the
    // description, or null where there is none.
    class XmlNode {
    public:
        virtual ~XmlNode() = default;
        virtual const char* getXmlNodeName() const = 0;
        virtual const char* getXmlProp(int index) const = 0;
        virtual const char* getXmlPropValue(int index) const = 0;
        virtual const char* getXmlPropValue(int index, int value) const = 0;
        virtual const char* getXmlChildNodeName(int index) const = 0;
        virtual const char* getXmlChildNodeValue(int index, int value) const;
    };
};
