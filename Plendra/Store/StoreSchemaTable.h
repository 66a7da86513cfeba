/*
 * Describes the store as X-macros: lists that produce no code until a caller passes its own macros
 * for E, A, ONE and MANY. The first argument of E is both the class name and the suffix of that
 * entity's PLENDRA_SCHEMA_ macro, so a caller can paste the two together and walk every entity's
 * rows. Where a relationship has an inverse, the rows at both ends must agree: areas names
 * project, and project names areas. Line splicing comes before comment removal, so a // comment
 * inside a list would swallow the rows after it.
 */
#pragma once

// The one table of the project store's entities. Everything else is expanded
// from it: the entity classes' accessors, the SQL tables, loading, saving and
// the attribute copy. Rows:
//   A(attribute, setter, Kind)
//   ONE(relationship, setter, Target, inverse or _, onTargetDeleted)
//   MANY(relationship, Target, inverse or _, deleteRule, Order, addOne, removeOne, addSet,
//        removeSet)
// Kinds: Int16 Int32 Int64 Float Double Bool String Date Binary Decimal OptionalInt.
// A to-one relationship is a column of its own name in the entity's table; a
// to-many one whose inverse is to-one has no column; other to-many ones keep a
// link table "<Entity>_<relationship>".
// Accessors: `attribute()` reads, `setter(v)` writes; a to-many getter returns
// its set as a list in the order the set yields it (only `calendarTriggers`
// keeps an order of its own).

#define PLENDRA_SCHEMA_ENTITIES(E)                      \
    E(TessaroProject, "TessaroProject")                 \
    E(TessaroArea, "TessaroArea")                       \
    E(TessaroFixture, "TessaroFixture")                 \
    E(Channel, "TessaroChannel")                        \
    E(TessaroLayer, "TessaroLayer")                     \
    E(TessaroScene, "TessaroScene")                     \
    E(TessaroCalendarTrigger, "TessaroCalendarTrigger") \
    E(TessaroColorMix, "TessaroColorMix")               \
    E(TessaroFixturePosition, "TessaroFixturePosition") \
    E(TessaroGroup, "TessaroGroup")                     \
    E(TessaroGroupPosition, "TessaroGroupPosition")     \
    E(TessaroFavoriteLayers, "TessaroFavoriteLayers")

// The top of the deletion tree: areas cascades, and each area cascades in turn to its fixtures,
// layers, scenes and groups. The areas row makes no column here because its inverse is to-one;
// what ties an area to its project is the project column in TessaroArea's table.
#define PLENDRA_SCHEMA_TessaroProject(A, ONE, MANY)                                          \
    A(name, setName, String)                                                                 \
    A(date, setDate, Date)                                                                   \
    A(orbuid, setOrbuid, String)                                                             \
    A(isSynchronized, setIsSynchronized, Bool)                                               \
    A(projectImage, setProjectImage, Binary)                                                 \
    MANY(areas, TessaroArea, project, Cascade, Unordered, addAreasObject, removeAreasObject, \
         addAreas, removeAreas)

// The four lists cascade, yet project is Nullify, since the last field of a ONE row says what
// happens when the target goes: deleting an area leaves its project in place. Groups point back
// through groupArea, while the other three children use area, so code that treats the children
// alike has to allow for that name.
#define PLENDRA_SCHEMA_TessaroArea(A, ONE, MANY)                                              \
    A(name, setName, String)                                                                  \
    A(dateCreated, setDateCreated, Date)                                                      \
    A(color, setColor, Int64)                                                                 \
    A(orbuid, setOrbuid, String)                                                              \
    ONE(project, setProject, TessaroProject, areas, Nullify)                                  \
    MANY(fixtures, TessaroFixture, area, Cascade, Unordered, addFixturesObject,               \
         removeFixturesObject, addFixtures, removeFixtures)                                   \
    MANY(layers, TessaroLayer, area, Cascade, Unordered, addLayersObject, removeLayersObject, \
         addLayers, removeLayers)                                                             \
    MANY(scenes, TessaroScene, area, Cascade, Unordered, addScenesObject, removeScenesObject, \
         addScenes, removeScenes)                                                             \
    MANY(areaGroups, TessaroGroup, groupArea, Cascade, Unordered, addAreaGroupsObject,        \
         removeAreaGroupsObject, addAreaGroups, removeAreaGroups)

// TessaroFileManager reads an absent type as RGB, looks for RGB.fyx2 and compares the size of the
// channel list with the file's channel count; an empty list skips that check. With a negative
// address and patching false, makeLibraryFixture counts from the first slot. The layer
// relationship is to-many at both ends, so no column can hold it and it needs a link table. It is
// Nullify so that layers outlive a deleted fixture, whereas channels and both kinds of position go
// with it.
#define PLENDRA_SCHEMA_TessaroFixture(A, ONE, MANY)                                            \
    A(name, setName, String)                                                                   \
    A(type, setType, String)                                                                   \
    A(orbuid, setOrbuid, String)                                                               \
    A(address, setAddress, Int16)                                                              \
    A(universe, setUniverse, Int16)                                                            \
    A(patching, setPatching, Bool)                                                             \
    A(shape, setShape, Int16)                                                                  \
    A(size, setSize, Int16)                                                                    \
    A(rows, setRows, Int16)                                                                    \
    A(columns, setColumns, Int16)                                                              \
    A(arrangement, setArrangement, Int16)                                                      \
    A(rotationDegrees, setRotationDegrees, Int16)                                              \
    A(xPosition, setXPosition, Float)                                                          \
    A(yPosition, setYPosition, Float)                                                          \
    ONE(area, setArea, TessaroArea, fixtures, Nullify)                                         \
    MANY(channel, Channel, fixture, Cascade, Unordered, addChannelObject, removeChannelObject, \
         addChannel, removeChannel)                                                            \
    MANY(layer, TessaroLayer, fixture, Nullify, Unordered, addLayerObject, removeLayerObject,  \
         addLayer, removeLayer)                                                                \
    MANY(fixturePosition, TessaroFixturePosition, fixture, Cascade, Unordered,                 \
         addFixturePositionObject, removeFixturePositionObject, addFixturePosition,            \
         removeFixturePosition)                                                                \
    MANY(groupPositions, TessaroGroupPosition, fixture, Cascade, Unordered,                    \
         addGroupPositionsObject, removeGroupPositionsObject, addGroupPositions,               \
         removeGroupPositions)

// The class is Channel but its entity string is TessaroChannel, so the two cannot be swapped. The
// Decimal type is kept as a double, which holds 3 exactly but 0.1 only approximately. The inverse
// of fixture is channel, a list in spite of its singular name.
#define PLENDRA_SCHEMA_Channel(A, ONE, MANY)     \
    A(type, setType, Decimal)                    \
    A(channelNumber, setChannelNumber, Int16)    \
    A(name, setName, String)                     \
    A(initials, setInitials, String)             \
    A(imageAssetName, setImageAssetName, String) \
    A(color1, setColor1, Int16)                  \
    A(color2, setColor2, Int16)                  \
    ONE(fixture, setFixture, TessaroFixture, channel, Nullify)

// Deleting the area deletes the layer, but deleting the scene only clears the layer's scene
// column, so the layer stays in its area. favoriteLayer refers to a layer and has no inverse, so
// finding who points at a given layer takes a search. The start and end times are Int64 while
// duration is a Float with 24 bits of precision: 16777217 would come back as 16777216. Colour
// mixes and fixture positions go with a deleted layer, its fixtures do not.
#define PLENDRA_SCHEMA_TessaroLayer(A, ONE, MANY)                                      \
    A(name, setName, String)                                                           \
    A(type, setType, Int16)                                                            \
    A(dateCreated, setDateCreated, Date)                                               \
    A(position, setPosition, Int16)                                                    \
    A(startTime, setStartTime, Int64)                                                  \
    A(endTime, setEndTime, Int64)                                                      \
    A(fadeIn, setFadeIn, Int64)                                                        \
    A(fadeOut, setFadeOut, Int64)                                                      \
    A(duration, setDuration, Float)                                                    \
    A(isFavorite, setIsFavorite, Bool)                                                 \
    A(size, setSize, Int16)                                                            \
    A(fade, setFade, Int16)                                                            \
    A(direction, setDirection, Int16)                                                  \
    A(changeDirection, setChangeDirection, Int16)                                      \
    A(speedPercent, setSpeedPercent, Int16)                                            \
    A(scale, setScale, Int16)                                                          \
    A(feather, setFeather, Int16)                                                      \
    A(effectFadeIn, setEffectFadeIn, Int16)                                            \
    A(effectFadeOut, setEffectFadeOut, Int16)                                          \
    A(numberOfFlames, setNumberOfFlames, Int16)                                        \
    A(colorWidth, setColorWidth, Int16)                                                \
    A(gradient, setGradient, Int16)                                                    \
    A(bounce, setBounce, Int16)                                                        \
    A(goOutside, setGoOutside, Int16)                                                  \
    A(amplitude, setAmplitude, Int16)                                                  \
    A(offset, setOffset, Int16)                                                        \
    A(phasing, setPhasing, Int16)                                                      \
    A(curve, setCurve, Int16)                                                          \
    A(randomPhasing, setRandomPhasing, Int16)                                          \
    A(clockwise, setClockwise, Int16)                                                  \
    A(angle, setAngle, Int16)                                                          \
    A(oneWayOnly, setOneWayOnly, Int16)                                                \
    A(width, setWidth, Int16)                                                          \
    A(height, setHeight, Int16)                                                        \
    A(number, setNumber, Int16)                                                        \
    A(trailSize, setTrailSize, Int16)                                                  \
    A(pitch, setPitch, Int16)                                                          \
    A(frequency, setFrequency, Int16)                                                  \
    A(collide, setCollide, Int16)                                                      \
    A(startUp, setStartUp, Int16)                                                      \
    A(pattern, setPattern, Int16)                                                      \
    ONE(area, setArea, TessaroArea, layers, Nullify)                                   \
    ONE(scene, setScene, TessaroScene, layers, Nullify)                                \
    ONE(favoriteLayer, setFavoriteLayer, TessaroLayer, _, Nullify)                     \
    MANY(fixture, TessaroFixture, layer, Nullify, Unordered, addFixtureObject,         \
         removeFixtureObject, addFixture, removeFixture)                               \
    MANY(fixturePositions, TessaroFixturePosition, layer, Cascade, Unordered,          \
         addFixturePositionsObject, removeFixturePositionsObject, addFixturePositions, \
         removeFixturePositions)                                                       \
    MANY(colorMixes, TessaroColorMix, layer, Cascade, Unordered, addColorMixesObject,  \
         removeColorMixesObject, addColorMixes, removeColorMixes)

// calendarTriggers is the only Ordered list in the table. A trigger's place is kept in an extra
// column of the trigger's own table, so making the list Unordered would drop that column and lose
// the order. On deletion the triggers go with the scene, while its layers stay with no scene.
// jumpToScene has no inverse; Nullify clears it when the scene it refers to is deleted, so no
// reference is left dangling.
#define PLENDRA_SCHEMA_TessaroScene(A, ONE, MANY)                                              \
    A(name, setName, String)                                                                   \
    A(dateCreated, setDateCreated, Date)                                                       \
    A(orbuid, setOrbuid, String)                                                               \
    A(loop, setLoop, Int16)                                                                    \
    A(port, setPort, Int32)                                                                    \
    A(writeToStandAlone, setWriteToStandAlone, Bool)                                           \
    ONE(area, setArea, TessaroArea, scenes, Nullify)                                           \
    ONE(jumpToScene, setJumpToScene, TessaroScene, _, Nullify)                                 \
    MANY(layers, TessaroLayer, scene, Nullify, Unordered, addLayersObject, removeLayersObject, \
         addLayers, removeLayers)                                                              \
    MANY(calendarTriggers, TessaroCalendarTrigger, scene, Cascade, Ordered,                    \
         addCalendarTriggersObject, removeCalendarTriggersObject, addCalendarTriggers,         \
         removeCalendarTriggers)

// The OptionalInt rows keep absent apart from 0: an unset startMonth reads as nullopt, but as an
// Int16 it would read 0 and look like a stored value. The table also has a column that no row here
// shows, the trigger's place in its scene, which comes from the word Ordered in TessaroScene.
#define PLENDRA_SCHEMA_TessaroCalendarTrigger(A, ONE, MANY)         \
    A(orbuid, setOrbuid, String)                                    \
    A(triggerTimeType, setTriggerTimeType, Int16)                   \
    A(triggerTime, setTriggerTime, Int64)                           \
    A(dayType, setDayType, Int16)                                   \
    A(startMonth, setStartMonth, OptionalInt)                       \
    A(endMonth, setEndMonth, OptionalInt)                           \
    A(startDayOfMonth, setStartDayOfMonth, OptionalInt)             \
    A(endDayOfMonth, setEndDayOfMonth, OptionalInt)                 \
    A(dayParam1, setDayParam1, OptionalInt)                         \
    A(dayParam2, setDayParam2, OptionalInt)                         \
    A(repeatingTimeInterval, setRepeatingTimeInterval, OptionalInt) \
    A(repeatingStopTime, setRepeatingStopTime, OptionalInt)         \
    ONE(scene, setScene, TessaroScene, calendarTriggers, Nullify)

// position and index are Double like the colour values, so code that needs whole numbers has to
// convert them. colorMixes in TessaroLayer is Unordered, so a reader that needs a sequence must
// sort on a stored attribute. A mix without a layer is reached by no cascade and stays until it is
// deleted itself.
#define PLENDRA_SCHEMA_TessaroColorMix(A, ONE, MANY) \
    A(red, setRed, Double)                           \
    A(green, setGreen, Double)                       \
    A(blue, setBlue, Double)                         \
    A(white, setWhite, Double)                       \
    A(coldWhite, setColdWhite, Double)               \
    A(warmWhite, setWarmWhite, Double)               \
    A(amber, setAmber, Double)                       \
    A(colorTemperature, setColorTemperature, Double) \
    A(dimmer, setDimmer, Double)                     \
    A(position, setPosition, Double)                 \
    A(index, setIndex, Double)                       \
    A(palette, setPalette, Bool)                     \
    ONE(layer, setLayer, TessaroLayer, colorMixes, Nullify)

// Joins one fixture to one layer and carries a number for the pair, which a link table of owner
// and member has no room for. Both parents cascade, so the object goes with whichever is deleted
// first. The name fixturePosition has two uses: an Int16 here, a list of these objects in
// TessaroFixture.
#define PLENDRA_SCHEMA_TessaroFixturePosition(A, ONE, MANY)            \
    A(fixturePosition, setFixturePosition, Int16)                      \
    ONE(fixture, setFixture, TessaroFixture, fixturePosition, Nullify) \
    ONE(layer, setLayer, TessaroLayer, fixturePositions, Nullify)

// A group owns its positions, not the fixtures: deleting it removes the TessaroGroupPosition
// objects and leaves the fixtures in their area. The way to a group's fixtures is through
// groupPositions and then fixture on each entry.
#define PLENDRA_SCHEMA_TessaroGroup(A, ONE, MANY)                                                  \
    A(name, setName, String)                                                                       \
    A(dateCreated, setDateCreated, Date)                                                           \
    A(orbuid, setOrbuid, String)                                                                   \
    ONE(groupArea, setGroupArea, TessaroArea, areaGroups, Nullify)                                 \
    MANY(groupPositions, TessaroGroupPosition, group, Cascade, Unordered, addGroupPositionsObject, \
         removeGroupPositionsObject, addGroupPositions, removeGroupPositions)

// Lets one fixture belong to several groups with a separate position in each. When an area is
// deleted, the same entry can be reached twice, through the area's fixtures and through its
// areaGroups, so a cascade has to allow for objects it has already visited.
#define PLENDRA_SCHEMA_TessaroGroupPosition(A, ONE, MANY)       \
    A(position, setPosition, Int16)                             \
    ONE(group, setGroup, TessaroGroup, groupPositions, Nullify) \
    ONE(fixture, setFixture, TessaroFixture, groupPositions, Nullify)

// There are no A or ONE rows, so the table holds only the id, and whatever expands this list must
// cope with no attributes. With no inverse, membership is kept in the link table
// TessaroFavoriteLayers_layers. Cascade means that deleting the container deletes the layers
// themselves, not just their links.
#define PLENDRA_SCHEMA_TessaroFavoriteLayers(A, ONE, MANY)                                 \
    MANY(layers, TessaroLayer, _, Cascade, Unordered, addLayersObject, removeLayersObject, \
         addLayers, removeLayers)
