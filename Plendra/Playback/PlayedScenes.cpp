#include "Playback/PlayedScenes.h"

#include "Playback/TimeViewModel.h"

namespace Plendra {

PlayedScenes::PlayedScenes(TimeViewModel& clock) : m_clock(&clock) {
    clock.m_playWriteModel = this;
}

PlayedScenes::~PlayedScenes() {
    if (m_clock && m_clock->m_playWriteModel == this) m_clock->m_playWriteModel = nullptr;
}

}  // namespace Plendra
