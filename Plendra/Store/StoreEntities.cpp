// The entity classes' accessors, expanded from the schema table.
#include "Store/StoreEntities.h"

namespace Plendra {

// The PLENDRA_DEF_ macros read this name when they expand, since a row says nothing of its class.
// It must be set before the schema line and undefined before the next block sets it.
#define PLENDRA_ENTITY_CLASS TessaroProject
// entityIndex is the class's own constant; from it the base constructor finds how many values and
// slots to make.
TessaroProject::TessaroProject() : StoreObject(entityIndex) {}
// The constant and storeSchema() both come from PLENDRA_SCHEMA_ENTITIES in the same order, so it
// is the subscript of this class's description.
const EntityDescription& TessaroProject::entityDescription() { return storeSchema()[entityIndex]; }
// A new row in the class's table gets its accessor bodies here with no further edit.
PLENDRA_SCHEMA_TessaroProject(PLENDRA_DEF_A, PLENDRA_DEF_ONE, PLENDRA_DEF_MANY)
#undef PLENDRA_ENTITY_CLASS

#define PLENDRA_ENTITY_CLASS TessaroArea
    TessaroArea::TessaroArea()
    : StoreObject(entityIndex) {
}
// Static, so the description can be had without an object; entity() gives the same one from an
// instance.
const EntityDescription& TessaroArea::entityDescription() { return storeSchema()[entityIndex]; }
// The casts in the getters need each Target complete, not just declared, which is why all the
// entity headers are included.
PLENDRA_SCHEMA_TessaroArea(PLENDRA_DEF_A, PLENDRA_DEF_ONE, PLENDRA_DEF_MANY)
#undef PLENDRA_ENTITY_CLASS

#define PLENDRA_ENTITY_CLASS TessaroFixture
    TessaroFixture::TessaroFixture()
    : StoreObject(entityIndex) {
}
const EntityDescription& TessaroFixture::entityDescription() { return storeSchema()[entityIndex]; }
PLENDRA_SCHEMA_TessaroFixture(PLENDRA_DEF_A, PLENDRA_DEF_ONE, PLENDRA_DEF_MANY)
#undef PLENDRA_ENTITY_CLASS

#define PLENDRA_ENTITY_CLASS Channel
    Channel::Channel()
    : StoreObject(entityIndex) {
}
// The schema uses the class name to resolve relationship targets; the SQL table is called by the
// separate name given in the entity list.
const EntityDescription& Channel::entityDescription() { return storeSchema()[entityIndex]; }
PLENDRA_SCHEMA_Channel(PLENDRA_DEF_A, PLENDRA_DEF_ONE, PLENDRA_DEF_MANY)
#undef PLENDRA_ENTITY_CLASS

#define PLENDRA_ENTITY_CLASS TessaroLayer
    TessaroLayer::TessaroLayer()
    : StoreObject(entityIndex) {
}
const EntityDescription& TessaroLayer::entityDescription() { return storeSchema()[entityIndex]; }
PLENDRA_SCHEMA_TessaroLayer(PLENDRA_DEF_A, PLENDRA_DEF_ONE, PLENDRA_DEF_MANY)
#undef PLENDRA_ENTITY_CLASS

#define PLENDRA_ENTITY_CLASS TessaroScene
    TessaroScene::TessaroScene()
    : StoreObject(entityIndex) {
}
const EntityDescription& TessaroScene::entityDescription() { return storeSchema()[entityIndex]; }
PLENDRA_SCHEMA_TessaroScene(PLENDRA_DEF_A, PLENDRA_DEF_ONE, PLENDRA_DEF_MANY)
#undef PLENDRA_ENTITY_CLASS

#define PLENDRA_ENTITY_CLASS TessaroCalendarTrigger
    TessaroCalendarTrigger::TessaroCalendarTrigger()
    : StoreObject(entityIndex) {
}
const EntityDescription& TessaroCalendarTrigger::entityDescription() {
    return storeSchema()[entityIndex];
}
PLENDRA_SCHEMA_TessaroCalendarTrigger(PLENDRA_DEF_A, PLENDRA_DEF_ONE, PLENDRA_DEF_MANY)
#undef PLENDRA_ENTITY_CLASS

#define PLENDRA_ENTITY_CLASS TessaroColorMix
    TessaroColorMix::TessaroColorMix()
    : StoreObject(entityIndex) {
}
const EntityDescription& TessaroColorMix::entityDescription() { return storeSchema()[entityIndex]; }
PLENDRA_SCHEMA_TessaroColorMix(PLENDRA_DEF_A, PLENDRA_DEF_ONE, PLENDRA_DEF_MANY)
#undef PLENDRA_ENTITY_CLASS

#define PLENDRA_ENTITY_CLASS TessaroFixturePosition
    TessaroFixturePosition::TessaroFixturePosition()
    : StoreObject(entityIndex) {
}
const EntityDescription& TessaroFixturePosition::entityDescription() {
    return storeSchema()[entityIndex];
}
PLENDRA_SCHEMA_TessaroFixturePosition(PLENDRA_DEF_A, PLENDRA_DEF_ONE, PLENDRA_DEF_MANY)
#undef PLENDRA_ENTITY_CLASS

#define PLENDRA_ENTITY_CLASS TessaroGroup
    TessaroGroup::TessaroGroup()
    : StoreObject(entityIndex) {
}
const EntityDescription& TessaroGroup::entityDescription() { return storeSchema()[entityIndex]; }
PLENDRA_SCHEMA_TessaroGroup(PLENDRA_DEF_A, PLENDRA_DEF_ONE, PLENDRA_DEF_MANY)
#undef PLENDRA_ENTITY_CLASS

#define PLENDRA_ENTITY_CLASS TessaroGroupPosition
    TessaroGroupPosition::TessaroGroupPosition()
    : StoreObject(entityIndex) {
}
const EntityDescription& TessaroGroupPosition::entityDescription() {
    return storeSchema()[entityIndex];
}
PLENDRA_SCHEMA_TessaroGroupPosition(PLENDRA_DEF_A, PLENDRA_DEF_ONE, PLENDRA_DEF_MANY)
#undef PLENDRA_ENTITY_CLASS

#define PLENDRA_ENTITY_CLASS TessaroFavoriteLayers
    TessaroFavoriteLayers::TessaroFavoriteLayers()
    : StoreObject(entityIndex) {
}
const EntityDescription& TessaroFavoriteLayers::entityDescription() {
    return storeSchema()[entityIndex];
}
// A further entity needs a block like these beside its place in the entity list: buildSchema
// refers to the constructor of each listed class.
PLENDRA_SCHEMA_TessaroFavoriteLayers(PLENDRA_DEF_A, PLENDRA_DEF_ONE, PLENDRA_DEF_MANY)
#undef PLENDRA_ENTITY_CLASS

    void TessaroScene::removeObjectFromCalendarTriggersAtIndex(size_t index) {
    // Written by hand, as the table makes no accessor that works by index. With two triggers,
    // index 2 changes nothing.
    removeFromManyAt(r_calendarTriggers, index);
}

}  // namespace Plendra
