#include "Qor_XmlShowSpecification.h"

const char* const Qor_XmlShowSpecification::ShowMapNodeRoot = "root";
const char* const Qor_XmlShowSpecification::ShowMapNodeTimestamp = "timestamp";
const char* const Qor_XmlShowSpecification::ShowMapNodeUuid = "UUID";
const char* const Qor_XmlShowSpecification::ShowMapNodeQorVersion = "qorversion";
const char* const Qor_XmlShowSpecification::ShowMapNodeSoftware = "software";
const char* const Qor_XmlShowSpecification::ShowMapNodeChannelsCount = "channelCount";
const char* const Qor_XmlShowSpecification::ShowMapNodeChannelsSettings = "channelsSettings";
const char* const Qor_XmlShowSpecification::ShowMapNodeScenes = "Scenes";
const char* const Qor_XmlShowSpecification::ShowMapNodeScene = "Scene";
const char* const Qor_XmlShowSpecification::ShowMapNodePages = "Pages";
const char* const Qor_XmlShowSpecification::ShowMapNodePage = "Page";
const char* const Qor_XmlShowSpecification::ShowMapNodeZones = "Zones";
const char* const Qor_XmlShowSpecification::ShowMapNodeZone = "Zone";
const char* const Qor_XmlShowSpecification::ShowMapNodeTimeTrigger = "TimeTriggers";
const char* const Qor_XmlShowSpecification::ShowMapNodeItem = "item";
const char* const Qor_XmlShowSpecification::ShowMapNodeSynchronization = "Synchronisation";
const char* const Qor_XmlShowSpecification::ShowMapPropCount = "count";
const char* const Qor_XmlShowSpecification::ShowMapPropIndex = "index";
const char* const Qor_XmlShowSpecification::ShowMapPropName = "name";
const char* const Qor_XmlShowSpecification::ShowMapPropAffectedZone = "affectedZone";
const char* const Qor_XmlShowSpecification::ShowMapPropAffectedPage = "affectedPage";
const char* const Qor_XmlShowSpecification::ShowMapPropHasPicture = "hasPicture";
const char* const Qor_XmlShowSpecification::ShowMapPropEnabled = "enabled";
const char* const Qor_XmlShowSpecification::ShowMapPropId = "id";
const char* const Qor_XmlShowSpecification::ShowMapPropUserActionAllowed = "userActionAllowed";
