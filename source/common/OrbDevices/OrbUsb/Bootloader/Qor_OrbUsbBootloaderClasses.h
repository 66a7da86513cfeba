#pragma once

#include "OrbDevices/OrbUsb/Bootloader/Qor_OrbUsbModelBootloader.h"

// The bootloader class of each model, on the generic bootloader its device runs.
using Qor_Parvo7A_BL =
    Qor_OrbUsbModelBootloader<Qor_OrbUsbBootloaderDevice, Qor_BootloaderModel_Parvo7A>;
using Qor_Parvo7B_BL = Qor_OrbUsbModelBootloader<Qor_OrbUsbCipherBootloaderDevice<CipherAlgo_0>,
                                                 Qor_BootloaderModel_Parvo7B>;
using Qor_Parvo8A_BL = Qor_OrbUsbModelBootloader<Qor_OrbUsbCipherBootloaderDevice<CipherAlgo_0>,
                                                 Qor_BootloaderModel_Parvo8A>;
using Qor_Parvo8C_BL = Qor_OrbUsbModelBootloader<Qor_OrbUsbCipherBootloaderDevice<CipherAlgo_0>,
                                                 Qor_BootloaderModel_Parvo8C>;
using Qor_Parvo9A_BL = Qor_OrbUsbModelBootloader<Qor_OrbUsbCipherBootloaderDevice<CipherAlgo_0>,
                                                 Qor_BootloaderModel_Parvo9A>;
using Qor_Parvo9B_BL =
    Qor_OrbUsbModelBootloader<Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_0>,
                              Qor_BootloaderModel_Parvo9B>;
using Qor_Parvo9C_BL = Qor_OrbUsbModelBootloader<Qor_OrbUsbCipherBootloaderDevice<CipherAlgo_0>,
                                                 Qor_BootloaderModel_Parvo9C>;
using Qor_Parvo9S_BL =
    Qor_OrbUsbModelBootloader<Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_1>,
                              Qor_BootloaderModel_Parvo9S>;
using Qor_Parvo9M_BL =
    Qor_OrbUsbModelBootloader<Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_1>,
                              Qor_BootloaderModel_Parvo9M>;
using Qor_Parvo10A_BL =
    Qor_OrbUsbModelBootloader<Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_1>,
                              Qor_BootloaderModel_Parvo10A>;
using Qor_Parvo11A_BL =
    Qor_OrbUsbModelBootloader<Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_1>,
                              Qor_BootloaderModel_Parvo11A>;
using Qor_Parvo11B_BL =
    Qor_OrbUsbModelBootloader<Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_1>,
                              Qor_BootloaderModel_Parvo11B>;
using Qor_Parvo11D_BL =
    Qor_OrbUsbModelBootloader<Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_1>,
                              Qor_BootloaderModel_Parvo11D>;
using Qor_Drune1A_BL =
    Qor_OrbUsbModelBootloader<Qor_OrbUsbBootloaderDevice, Qor_BootloaderModel_Drune1A>;
using Qor_Drune1B_BL = Qor_OrbUsbModelBootloader<Qor_OrbUsbCipherBootloaderDevice<CipherAlgo_0>,
                                                 Qor_BootloaderModel_Drune1B>;
using Qor_Drune2A_BL = Qor_OrbUsbModelBootloader<Qor_OrbUsbCipherBootloaderDevice<CipherAlgo_0>,
                                                 Qor_BootloaderModel_Drune2A>;
using Qor_Drune2B_BL =
    Qor_OrbUsbModelBootloader<Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_0>,
                              Qor_BootloaderModel_Drune2B>;
using Qor_Drune2C_BL =
    Qor_OrbUsbModelBootloader<Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_0>,
                              Qor_BootloaderModel_Drune2C>;
using Qor_Drune3A_BL = Qor_OrbUsbModelBootloader<Qor_OrbUsbCipherBootloaderDevice<CipherAlgo_0>,
                                                 Qor_BootloaderModel_Drune3A>;
using Qor_Drune4A_BL =
    Qor_OrbUsbModelBootloader<Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_1>,
                              Qor_BootloaderModel_Drune4A>;
using Qor_Drune5A_BL =
    Qor_OrbUsbModelBootloader<Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_1>,
                              Qor_BootloaderModel_Drune5A>;
using Qor_Belvo1A_BL =
    Qor_OrbUsbModelBootloader<Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_1>,
                              Qor_BootloaderModel_Belvo1A>;
using Qor_GrendleW1_BL =
    Qor_OrbUsbModelBootloader<Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_1>,
                              Qor_BootloaderModel_GrendleW1>;
using Qor_Varn1A_BL = Qor_OrbUsbModelBootloader<Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_1>,
                                                Qor_BootloaderModel_Varn1A>;
using Qor_Varn2A_BL = Qor_OrbUsbModelBootloader<Qor_OrbUsbAsyncCipherBootloaderDevice<CipherAlgo_1>,
                                                Qor_BootloaderModel_Varn2A>;
