#include "Qor_AbstractSsaScene.h"

#include "StandAlone/Ssa/Qor_SsaShow.h"

Qor_AbstractSsaScene::Qor_AbstractSsaScene(Qor_SsaShow* show) : Qor_Scene(show), _ssaShow(show) {}

Qor_AbstractSsaScene::~Qor_AbstractSsaScene() = default;
