/* A C11 program that builds an NSA show through the exported header alone and
 * saves its XML at the path it is given. */
#include <stdio.h>
#include <string.h>

#include "Qor_C_wrapper.h"

_Static_assert(sizeof(Qor_C_PlayWithTest) == 16, "test-hook record");

int main(int argc, char** argv) {
    if (argc != 2 || Qor_initCWrapper() != 1) return 1;
    /* The call gives back the same pointer, with 41 in copy and the record's own address in self:
       it works on the caller's record and not on a duplicate. */
    Qor_C_PlayWithTest probe = {41, 0, NULL};
    if (Qor_playWithTest(&probe) != &probe || probe.copy != 41 || probe.self != &probe) return 2;

    uint64_t show = Qor_NsaShow_NewHandle();
    /* This name and that of the scene contain <, > and &, characters that XML text has to escape. */
    Qor_NsaShow_SetName(show, "C client <show>");
    Qor_NsaShow_SetChannelCount(show, 4);
    Qor_NsaShow_SetMergeMode(show, 3);
    uint32_t settings[4 * 5];
    memset(settings, 0, sizeof settings);
    /* Each channel has five numbers in a row, and this sets the last of them: for channel 2 that
       is settings[14]. */
    for (int channel = 0; channel < 4; ++channel) settings[channel * 5 + 4] = 255;
    Qor_NsaShow_SetAllChannelsSettings(show, settings, 4);

    uint64_t zone = Qor_NsaZone_NewHandle(show, 1);
    Qor_NsaZone_SetName(zone, "All");
    Qor_NsaShow_AddZone(show, zone);
    uint64_t scene = Qor_NsaScene_NewHandle(show);
    Qor_NsaScene_SetName(scene, "Warm & bright");
    uint64_t steps[2];
    /* SetValues gets no length, so each row must hold as many values as the channel count set
       above, which is 4. */
    const uint8_t values[2][4] = {{255, 128, 0, 0}, {0, 0, 128, 255}};
    for (int i = 0; i < 2; ++i) {
        steps[i] = Qor_NsaStep_NewHandle(show);
        Qor_NsaStep_SetValues(steps[i], values[i], 2000, 500);
    }
    /* The answer is the number of steps added. */
    if (Qor_NsaScene_AddNsaSteps(scene, steps, 2) != 2) return 3;
    Qor_NsaScene_SetFadeTransition(scene, 1);
    Qor_NsaScene_SetLoopCount(scene, 3);
    Qor_NsaShow_AddSceneInZone(show, scene, zone, 1);

    uint64_t tca = Qor_NsaShow_AddNewTca(show);
    uint64_t when = Qor_NsaTcaConditionTime_EveryDaySpecificHour(tca, -30, 2);
    uint64_t port = Qor_NsaTcaConditionPort_RiseUp(tca, 1, 1, 1);
    uint64_t start = Qor_NsaTcaAction_StartScene(tca, scene, 1);
    /* A handle of 0 means that the part was not made, so this comes before any of the three is
       attached. */
    if (!when || !port || !start) return 4;
    Qor_NsaTca_AddTrigger(tca, when);
    Qor_NsaTca_AddCondition(tca, port);
    Qor_NsaTca_AddAction(tca, start);

    if (Qor_NSaShow_WriteToXMLFile(show, argv[1]) != 1) return 5;
    Qor_NsaShow_ShowXML(show);

    /* The show first: its parts stay the caller's to release. */
    Qor_dereferenceHandle(show);
    /* Together with the show these are the nine handles made above. One more made there needs its
       release here, before the wrapper is stopped. */
    const uint64_t parts[] = {start, port, when, tca, steps[0], steps[1], scene, zone};
    for (size_t i = 0; i < sizeof parts / sizeof parts[0]; ++i) Qor_dereferenceHandle(parts[i]);
    Qor_finalizeCWrapper();
    Qor_destroyInstance();
    return 0;
}
