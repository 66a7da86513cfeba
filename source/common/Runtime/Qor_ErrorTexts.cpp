#include "Runtime/Qor_ErrorTexts.h"

namespace Qor_ErrorTexts {

// Codes the table leaves without a text of their own show the text of code 1,
// so that no user sees an empty message.
const char* const kTexts[static_cast<int>(Qor_ErrorCodeCount) + 1] = {
    "[Qor] No error",                                                        // 0
    "[Qor] Unknown error",                                                   // 1
    "[System][Network] Network library not initialised",                     // 2
    "[Qor] Internal network error",                                          // 3
    "[Qor][Network] Invalid socket (should be caught by Qor)",               // 4
    "[System][Network] Connection refused",                                  // 5
    "[System][Network] Timeout",                                             // 6
    "[System] Broken pipe",                                                  // 7
    "[System] Invalid slot",                                                 // 8
    "[System] Bad file number EBADF on UNIX",                                // 9
    "[System] Permission denied",                                            // 10
    "[System] Out of memory",                                                // 11
    "[Qor] An attempt has been made to access a device that is not opened",  // 12
    "[System][Network] Connection disconnected by peer",                     // 13
    "[Qor] Device disconnected",                                             // 14
    "[Qor] Invalid USB transfer to a USB device without an initialised method to make a USB "
    "transfer (should be caught by Qor)",                                                   // 15
    "[Qor] The device you are trying to use is already being used by another program",      // 16
    "[Qor] Timeout error",                                                                  // 17
    "[Qor] Internal USB error (should be caught by Qor)",                                   // 18
    "[Qor] Functionality not supported (by the current device, by current platform, ...)",  // 19
    "[Qor] The show size is too big",                                                       // 20
    "[Qor] The show contains too many scenes",                                              // 21
    "[Qor] The show contains too many time triggers",                                       // 22
    "[Generic] An attempt has been made to pass an out of bounds parameter (used by system "
    "error or Qor error)",                                             // 23
    "[Generic] Qor usage error",                                       // 24
    "[Qor] Unknown error",                                             // 25
    "[Qor] The show version is not CurrentShowVersion (=2)",           // 26
    "[Qor] An error has occured while trying to load the show",        // 27
    "[Generic] Invalid argument (used by system error or Qor error)",  // 28
    "[Generic] Try again (used by system error and Qor)",              // 29
    "[Generic] Interrupted system call should be restarted",           // 30
    "[Generic] Operation not permitted",                               // 31
    "[System][Network] Address already in use, (ie. cannot listen for a port that is already "
    "in use by another application)",                                            // 32
    "[Generic] An attempt has been made to access a file which does not exist",  // 33
    "[Qor] An error occured during communication",                               // 34
    "[Qor] The device you are trying to use is already opened by your program",  // 35
    "[Qor] The devices firmware is too old: update the device's firmware",       // 36
    "[Qor] Qor version is too old, or when opening device, the device's firmware is too "
    "recent: update software (or downgrade firmware: but quite dangerous)",  // 37
    "[System][Network] Network is unreachable or down",                      // 38
    "[System][Network] ENOBUFS: Insufficient buffer space is available. \nThe socket cannot be "
    "created until sufficient resources are freed.",  // 39
    "[System] Invalid handle",                        // 40
    "[System][Network] No route to host",             // 41
    "[System] The device does not recognize the command. (looks like a generic Windows error, "
    "occured with winUSB with disconnected devices)",            // 42
    "[Qor] The show cannot be empty",                            // 43
    "[Qor] Internal USB pipe error (should be caught by Qor)",   // 44
    "[System] GEN Failure (windows) (should be caught by Qor)",  // 45
    "[System] I/O error",                                        // 46
    "[System] Invalid access to memory location",                // 47
    "[Qor] The show frequency is not supported",                 // 48
    "[Qor] The show contains too many areas",                    // 49
    "[Qor] The show contains too many pages",                    // 50
    "[Qor] The CSA show contains an empty scene",                // 51
    "[Qor][Network] Connection aborted locally",                 // 52
    "[Qor] Unknown error",                                       // 53
    "[Qor] Internal error inside Qor, case that should theoretically never happen but has "
    "happened",                                                               // 54
    "[Qor] Socket is already closed",                                         // 55
    "[Qor] Returned memory size by device is null, check SD card",            // 56
    "[System] Operation now in progress",                                     // 57
    "[Qor] The CSA show exceeds the maximum device channels count possible",  // 58
    "[System][Network] Host is down",                                         // 59
    "[System] Class already exists",                                          // 60
    "[Qor] USB transfer was canceled",                                        // 61
    "[Qor] Almost one bus failed to enumerate",                               // 62
    "[Qor] You cannot perform the current operation using this thread, (generally called from "
    "a listener)",                                                           // 63
    "[Qor] Test failed (generally a hardware issue)",                        // 64
    "[Qor] Unknown error",                                                   // 65
    "[Qor] The token has expired",                                           // 66
    "[MVTR] Invalid argument",                                               // 67
    "[MVTR] Invalid handle",                                                 // 68
    "[MVTR] is not initialized",                                             // 69
    "[MVTR] Handle is no longer valid",                                      // 70
    "[Qor] Missing font",                                                    // 71
    "[Qor] Unknown error",                                                   // 72
    "[Qor] Unknown error",                                                   // 73
    "[Qor] Unknown error",                                                   // 74
    "[Qor] Unknown error",                                                   // 75
    "[Qor] Unknown error",                                                   // 76
    "[Qor] Communication error with server",                                 // 77
    "[Qor] Unknown error",                                                   // 78
    "[Qor] Host name cannot be resolved",                                    // 79
    "[IAP] Invalid command",                                                 // 80
    "[IAP] Source address is not on a word boundary",                        // 81
    "[IAP] Destination address is not on a correct boundary",                // 82
    "[IAP] Source address is not mapped in the memory map",                  // 83
    "[IAP] Destination address is not mapped in the memory",                 // 84
    "[IAP] Bytes count is not multiple of 4 or is not a permitted value",    // 85
    "[IAP] Sector number is invalid",                                        // 86
    "[IAP] Sector is not blank",                                             // 87
    "[IAP] Command to prepare sector for write operation was not executed",  // 88
    "[IAP] Source and destination data are not the same",                    // 89
    "[IAP] lash programming hardware interface is busy",                     // 90
    "[IAP] Insufficient number of parameters or invalid parameter",          // 91
    "[IAP] Address is not on word boundary",                                 // 92
    "[IAP] Address is not mapped in the memory map. Count value is taken in to consideration "
    "where applicable",                                                               // 93
    "[IAP] Command is locked",                                                        // 94
    "[IAP] Unlock code is invalid",                                                   // 95
    "[IAP] Invalid baud rate setting",                                                // 96
    "[IAP] Invalid stop bit setting",                                                 // 97
    "[IAP] Code read protection enabled",                                             // 98
    "[Qor] Unknown error",                                                            // 99
    "[Qor] Invalid Password or Login",                                                // 100
    "[Qor] Unknown error",                                                            // 101
    "[Qor] Unknown error",                                                            // 102
    "[Qor] Unknown error",                                                            // 103
    "[Qor] Unknown error",                                                            // 104
    "[DEVICE] Internal error",                                                        // 105
    "[ISSP] XRES init failed",                                                        // 106
    "[ISSP] Verify SID failed",                                                       // 107
    "[ISSP] Erase target failed",                                                     // 108
    "[ISSP] Prog target failed",                                                      // 109
    "[ISSP] Read status failed",                                                      // 110
    "[ISSP] Verif setup failed",                                                      // 111
    "[ISSP] Read byte loop failed",                                                   // 112
    "[ISSP] Secure target failed",                                                    // 113
    "[ISSP] Read security failed",                                                    // 114
    "[ISSP] Target checksum failed",                                                  // 115
    "[ISSP] Compare checksum failed",                                                 // 116
    "[ISSP] Imcomplete fransfer data",                                                // 117
    "[ISSP] Restart Capsens failed",                                                  // 118
    "[ISSP] Index not recognized",                                                    // 119
    "[ISSP] Request not recognized",                                                  // 120
    "[System][Network] Protocol option not available",                                // 121
    "[Qor] A wait time or fade time is too long is a Csa Show",                       // 122
    "[fatFS] Disk error",                                                             // 123
    "[fatFS] Internal error",                                                         // 124
    "[fatFS] Drive not ready",                                                        // 125
    "[fatFS] File not found",                                                         // 126
    "[fatFS] Path do not exist",                                                      // 127
    "[fatFS] Invalid name",                                                           // 128
    "[fatFS] Access denied",                                                          // 129
    "[fatFS] Exist",                                                                  // 130
    "[fatFS] Invalid object",                                                         // 131
    "[fatFS] Write protected",                                                        // 132
    "[fatFS] Invalid drive",                                                          // 133
    "[fatFS] The volume has no work area",                                            // 134
    "[fatFS] There is no valid FAT volume",                                           // 135
    "[fatFS] The f_mkfs() aborted due to any parameter error",                        // 136
    "[fatFS] Could not get a grant to access the volume within defined period",       // 137
    "[fatFS] The operation is rejected according to the file sharing policy",         // 138
    "[fatFS] LFN working buffer could not be allocated",                              // 139
    "[fatFS] Number of open files > _FS_LOCK",                                        // 140
    "[fatFS] Given parameter is invalid",                                             // 141
    "[FIRM] There is no SD card inserted into the device",                            // 142
    "[DALI] The answer equals 0 (It's 'NO' response)",                                // 143
    "[DALI] The answer frame is coming too early",                                    // 144
    "[DALI] The answer frame is coming with the bad data and logical timing exceed",  // 145
    "[DALI] An error occured during communication or firmware is wrong",              // 146
    "Wrong password!",                                                                // 147
    "Access point not found",                                                         // 148
    "[DEVICE] No space left on device",                                               // 149
    "[DEVICE] Cannot set Esp baud rate",                                              // 150
    "[DEVICE] Cannot restore Esp to default settings",                                // 151
    "[RDM] The RDM answer is NACK with an unknown REASON",                            // 152
    "[DEVICE] Wifi adapter is defective",                                             // 153
    "[System][Network] Invalid network address",                                      // 154
    "[RDM] The RDM answer is NACK with REASON unknown PID",                           // 155
    "[RDM] The RDM answer is NACK with REASON Format Error",                          // 156
    "[RDM] The RDM answer is NACK with REASON Hardawre Fault",                        // 157
    "[RDM] The RDM answer is NACK with REASON Proxy Reject",                          // 158
    "[RDM] The RDM answer is NACK with REASON Write Protect",                         // 159
    "[RDM] The RDM answer is NACK with REASON Command Class",                         // 160
    "[RDM] The RDM answer is NACK with REASON Data Out Of Range",                     // 161
    "[RDM] The RDM answer is NACK with REASON Buffer Full",                           // 162
    "[RDM] The RDM answer is NACK with REASON Packet Size Unsupported",               // 163
    "[RDM] The RDM answer is NACK with REASON Proxy Device Out Of Range",             // 164
    "[RDM] The RDM answer is NACK with REASON Proxy Buffer Full",                     // 165
    "[Qor] Unknown error",                                                            // 166
    "[Qor] Unknown error",                                                            // 167
    "[Qor] Unknown error",                                                            // 168
    "[Qor] Unknown error",                                                            // 169
    "[Qor] Unknown error",                                                            // 170
    "[Qor] Unknown error",                                                            // 171
    "[Qor] Unknown error",                                                            // 172
    "[Qor] Unknown error",                                                            // 173
    "[Qor] Unknown error",                                                            // 174
    "[Qor] Unknown error",                                                            // 175
    "[Qor] Unknown error",                                                            // 176
    "[Qor] Unknown error",                                                            // 177
    "[Qor] Unknown error",                                                            // 178
    "[Qor] Unknown error",                                                            // 179
    "[Qor] Invalid file format",                                                      // 180
    "[Qor] Invalid show",                                                             // 181
    "[Qor] Show contains too much steps",                                             // 182
    "[Qor] Unknown error",                                                            // 183
    "[Qor] Unknown error",                                                            // 184
    "[Qor] Unknown error",                                                            // 185
    "[Qor] Show scene cycle is too long",                                             // 186
    "[DiskIo] Error",                                                                 // 187
    "[DiskIo] Not Ready",                                                             // 188
    "[Qor] Network connection is closed",                                             // 189
    "[Qor] No data to read in buffer",                                                // 190
    "[Qor] The operation has no effect",                                              // 191
    "[Qor] Wrong fixture on bus detected",                                            // 192
    "[Qor] The operation has been aborted",                                           // 193
    "[Qor] Wrong cloud PIN Code",                                                     // 194
    "[Qor] Cloud PIN Code is expired",                                                // 195
    "[Qor] UPnP on the device is not ready",                                          // 196
    "[Qor] FindMe is not ready",                                                      // 197
    "",                                                                               // end mark
};

}  // namespace Qor_ErrorTexts
