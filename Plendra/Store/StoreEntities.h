#pragma once

// Every entity class of the project store.
#include "Store/Channel.h"
#include "Store/TessaroArea.h"
#include "Store/TessaroCalendarTrigger.h"
#include "Store/TessaroColorMix.h"
#include "Store/TessaroFavoriteLayers.h"
#include "Store/TessaroFixture.h"
#include "Store/TessaroFixturePosition.h"
#include "Store/TessaroGroup.h"
#include "Store/TessaroGroupPosition.h"
#include "Store/TessaroLayer.h"
#include "Store/TessaroProject.h"
#include "Store/TessaroScene.h"
