#pragma once

// I/O mode of a DMX universe; an NSA patch entry uses input and output only.
enum Qor_IoMode : int {
    Qor_IoMode_NotSet = -1,
    Qor_IoMode_Input = 0,
    Qor_IoMode_Output = 1,
    Qor_IoMode_SelfTest = 2,
    Qor_IoMode_EventInput = 3,
    Qor_IoMode_Rdm = 4,
};
