/*
 * Registers the scenes in the clock's slot, where its loop looks them up.
 */
#include "Playback/PlayedScenes.h"

#include "Playback/TimeViewModel.h"

namespace Plendra {

PlayedScenes::PlayedScenes(TimeViewModel& clock) {
    m_clockLink.emplace(clock.m_playWriteModels, *this);
}

}  // namespace Plendra
