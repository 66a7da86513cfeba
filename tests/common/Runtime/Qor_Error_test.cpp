/*
 * Holds the full list of error texts and checks Qor_Error::getErrorDescription against it: codes
 * in the list must give exactly their text, codes in its gaps the text of code 1, and codes beyond
 * it nothing. expectedTexts turns the list into a map for the first test; the other tests use
 * codes written out in place. The last two cover arithmetic on codes and the description that
 * Qor_Object puts together from a text and a detail. A text changed in the library has to be
 * changed here as well.
 */
#include "Runtime/Qor_Error.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

namespace {

// Every code's text as users see it, one "code|text" line each; "\\n" stands for
// the line feed inside text 39.
constexpr const char* kExpectedTable = R"TABLE(
0|[Qor] No error
1|[Qor] Unknown error
2|[System][Network] Network library not initialised
3|[Qor] Internal network error
4|[Qor][Network] Invalid socket (should be caught by Qor)
5|[System][Network] Connection refused
6|[System][Network] Timeout
7|[System] Broken pipe
8|[System] Invalid slot
9|[System] Bad file number EBADF on UNIX
10|[System] Permission denied
11|[System] Out of memory
12|[Qor] An attempt has been made to access a device that is not opened
13|[System][Network] Connection disconnected by peer
14|[Qor] Device disconnected
15|[Qor] Invalid USB transfer to a USB device without an initialised method to make a USB transfer (should be caught by Qor)
16|[Qor] The device you are trying to use is already being used by another program
17|[Qor] Timeout error
18|[Qor] Internal USB error (should be caught by Qor)
19|[Qor] Functionality not supported (by the current device, by current platform, ...)
20|[Qor] The show size is too big
21|[Qor] The show contains too many scenes
22|[Qor] The show contains too many time triggers
23|[Generic] An attempt has been made to pass an out of bounds parameter (used by system error or Qor error)
24|[Generic] Qor usage error
26|[Qor] The show version is not CurrentShowVersion (=2)
27|[Qor] An error has occured while trying to load the show
28|[Generic] Invalid argument (used by system error or Qor error)
29|[Generic] Try again (used by system error and Qor)
30|[Generic] Interrupted system call should be restarted
31|[Generic] Operation not permitted
32|[System][Network] Address already in use, (ie. cannot listen for a port that is already in use by another application)
33|[Generic] An attempt has been made to access a file which does not exist
34|[Qor] An error occured during communication
35|[Qor] The device you are trying to use is already opened by your program
36|[Qor] The devices firmware is too old: update the device's firmware
37|[Qor] Qor version is too old, or when opening device, the device's firmware is too recent: update software (or downgrade firmware: but quite dangerous)
38|[System][Network] Network is unreachable or down
39|[System][Network] ENOBUFS: Insufficient buffer space is available. \nThe socket cannot be created until sufficient resources are freed.
40|[System] Invalid handle
41|[System][Network] No route to host
42|[System] The device does not recognize the command. (looks like a generic Windows error, occured with winUSB with disconnected devices)
43|[Qor] The show cannot be empty
44|[Qor] Internal USB pipe error (should be caught by Qor)
45|[System] GEN Failure (windows) (should be caught by Qor)
46|[System] I/O error
47|[System] Invalid access to memory location
48|[Qor] The show frequency is not supported
49|[Qor] The show contains too many areas
50|[Qor] The show contains too many pages
51|[Qor] The CSA show contains an empty scene
52|[Qor][Network] Connection aborted locally
54|[Qor] Internal error inside Qor, case that should theoretically never happen but has happened
55|[Qor] Socket is already closed
56|[Qor] Returned memory size by device is null, check SD card
57|[System] Operation now in progress
58|[Qor] The CSA show exceeds the maximum device channels count possible
59|[System][Network] Host is down
60|[System] Class already exists
61|[Qor] USB transfer was canceled
62|[Qor] Almost one bus failed to enumerate
63|[Qor] You cannot perform the current operation using this thread, (generally called from a listener)
64|[Qor] Test failed (generally a hardware issue)
66|[Qor] The token has expired
67|[MVTR] Invalid argument
68|[MVTR] Invalid handle
69|[MVTR] is not initialized
70|[MVTR] Handle is no longer valid
71|[Qor] Missing font
77|[Qor] Communication error with server
79|[Qor] Host name cannot be resolved
80|[IAP] Invalid command
81|[IAP] Source address is not on a word boundary
82|[IAP] Destination address is not on a correct boundary
83|[IAP] Source address is not mapped in the memory map
84|[IAP] Destination address is not mapped in the memory
85|[IAP] Bytes count is not multiple of 4 or is not a permitted value
86|[IAP] Sector number is invalid
87|[IAP] Sector is not blank
88|[IAP] Command to prepare sector for write operation was not executed
89|[IAP] Source and destination data are not the same
90|[IAP] lash programming hardware interface is busy
91|[IAP] Insufficient number of parameters or invalid parameter
92|[IAP] Address is not on word boundary
93|[IAP] Address is not mapped in the memory map. Count value is taken in to consideration where applicable
94|[IAP] Command is locked
95|[IAP] Unlock code is invalid
96|[IAP] Invalid baud rate setting
97|[IAP] Invalid stop bit setting
98|[IAP] Code read protection enabled
100|[Qor] Invalid Password or Login
105|[DEVICE] Internal error
106|[ISSP] XRES init failed
107|[ISSP] Verify SID failed
108|[ISSP] Erase target failed
109|[ISSP] Prog target failed
110|[ISSP] Read status failed
111|[ISSP] Verif setup failed
112|[ISSP] Read byte loop failed
113|[ISSP] Secure target failed
114|[ISSP] Read security failed
115|[ISSP] Target checksum failed
116|[ISSP] Compare checksum failed
117|[ISSP] Imcomplete fransfer data
118|[ISSP] Restart Capsens failed
119|[ISSP] Index not recognized
120|[ISSP] Request not recognized
121|[System][Network] Protocol option not available
122|[Qor] A wait time or fade time is too long is a Csa Show
123|[fatFS] Disk error
124|[fatFS] Internal error
125|[fatFS] Drive not ready
126|[fatFS] File not found
127|[fatFS] Path do not exist
128|[fatFS] Invalid name
129|[fatFS] Access denied
130|[fatFS] Exist
131|[fatFS] Invalid object
132|[fatFS] Write protected
133|[fatFS] Invalid drive
134|[fatFS] The volume has no work area
135|[fatFS] There is no valid FAT volume
136|[fatFS] The f_mkfs() aborted due to any parameter error
137|[fatFS] Could not get a grant to access the volume within defined period
138|[fatFS] The operation is rejected according to the file sharing policy
139|[fatFS] LFN working buffer could not be allocated
140|[fatFS] Number of open files > _FS_LOCK
141|[fatFS] Given parameter is invalid
142|[FIRM] There is no SD card inserted into the device
143|[DALI] The answer equals 0 (It's 'NO' response)
144|[DALI] The answer frame is coming too early
145|[DALI] The answer frame is coming with the bad data and logical timing exceed
146|[DALI] An error occured during communication or firmware is wrong
147|Wrong password!
148|Access point not found
149|[DEVICE] No space left on device
150|[DEVICE] Cannot set Esp baud rate
151|[DEVICE] Cannot restore Esp to default settings
152|[RDM] The RDM answer is NACK with an unknown REASON
153|[DEVICE] Wifi adapter is defective
154|[System][Network] Invalid network address
155|[RDM] The RDM answer is NACK with REASON unknown PID
156|[RDM] The RDM answer is NACK with REASON Format Error
157|[RDM] The RDM answer is NACK with REASON Hardawre Fault
158|[RDM] The RDM answer is NACK with REASON Proxy Reject
159|[RDM] The RDM answer is NACK with REASON Write Protect
160|[RDM] The RDM answer is NACK with REASON Command Class
161|[RDM] The RDM answer is NACK with REASON Data Out Of Range
162|[RDM] The RDM answer is NACK with REASON Buffer Full
163|[RDM] The RDM answer is NACK with REASON Packet Size Unsupported
164|[RDM] The RDM answer is NACK with REASON Proxy Device Out Of Range
165|[RDM] The RDM answer is NACK with REASON Proxy Buffer Full
180|[Qor] Invalid file format
181|[Qor] Invalid show
182|[Qor] Show contains too much steps
186|[Qor] Show scene cycle is too long
187|[DiskIo] Error
188|[DiskIo] Not Ready
189|[Qor] Network connection is closed
190|[Qor] No data to read in buffer
191|[Qor] The operation has no effect
192|[Qor] Wrong fixture on bus detected
193|[Qor] The operation has been aborted
194|[Qor] Wrong cloud PIN Code
195|[Qor] Cloud PIN Code is expired
196|[Qor] UPnP on the device is not ready
197|[Qor] FindMe is not ready
)TABLE";

// Splits the raw string into rows and each row at its bar, so the row of code 17 becomes the entry
// 17 with the text [Qor] Timeout error. A code listed twice would keep only its last text, and the
// count checked by the caller would then come out too small. A row that doesn't begin with a
// number makes std::stoi throw, which fails the test.
std::map<int, std::string> expectedTexts() {
    std::map<int, std::string> table;
    std::istringstream lines(kExpectedTable);
    std::string line;
    while (std::getline(lines, line)) {
        // The raw string opens with a line feed, so its first row is empty; without this line
        // std::stoi would get no digits and throw.
        if (line.empty()) continue;
        // Only the first bar separates; a further one would stay part of the text.
        const size_t bar = line.find('|');
        std::string text = line.substr(bar + 1);
        // In a raw string the backslash and the n are two characters. Each such pair becomes one
        // real line feed, and since that holds no backslash, searching again from the start comes
        // to an end.
        for (size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, 1, '\n');
        table[std::stoi(line.substr(0, bar))] = text;
    }
    return table;
}

TEST(QorErrorTexts, EveryTextIsExact) {
    const auto table = expectedTexts();
    // Guards the list itself: the 198 codes from 0 to 197 less the 31 in the gaps make 167. As an
    // ASSERT it stops the test on a damaged list, which could otherwise pass by checking fewer
    // rows.
    ASSERT_EQ(table.size(), 167u);
    // Compares character for character, blanks included; EXPECT goes on after a mismatch, so one
    // run reports all codes that differ.
    for (const auto& [code, text] : table)
        EXPECT_EQ(Qor_Error::getErrorDescription(static_cast<Qor_ErrorCode>(code)), text) << code;
}

TEST(QorErrorTexts, CodesWithoutTextShowTheUnknownText) {
    // Takes both ends of each gap in the list: 72 and 76, 101 and 104, 166 and 179, 183 and 185,
    // while 25, 53, 65, 78 and 99 are gaps of one code. A code that is given a text must leave
    // this line and join the table, which also raises the expected count.
    for (int code : {25, 53, 65, 72, 76, 78, 99, 101, 104, 166, 179, 183, 185})
        EXPECT_EQ(Qor_Error::getErrorDescription(static_cast<Qor_ErrorCode>(code)),
                  "[Qor] Unknown error")
            << code;
}

TEST(QorErrorTexts, OutsideTheTableIsEmpty) {
    // The last text belongs to 197, so 198 is the first code past the end, and -1 tries the other
    // side. Unlike the gaps, these codes don't get the unknown text.
    for (int code : {198, 1000, -1})
        EXPECT_EQ(Qor_Error::getErrorDescription(static_cast<Qor_ErrorCode>(code)), "") << code;
    EXPECT_TRUE(Qor_Error::performStaticTest());
}

TEST(QorErrorTexts, EveryTextOpensWithItsOriginTag) {
    // The pairs are code ranges with both ends included: {5, 6} is 5 and 6, {4, 4} only 4. Texts
    // that open with plain [Qor], [System], [DEVICE] or [FIRM] aren't listed; the exact comparison
    // covers them. A text put into the wrong block is caught here even if the table was changed
    // along with it.
    const std::pair<const char*, std::vector<std::pair<int, int>>> tags[] = {
        {"[Qor][Network] ", {{4, 4}, {52, 52}}},
        {"[System][Network] ",
         {{2, 2},
          {5, 6},
          {13, 13},
          {32, 32},
          {38, 39},
          {41, 41},
          {59, 59},
          {121, 121},
          {154, 154}}},
        {"[Generic] ", {{23, 24}, {28, 31}, {33, 33}}},
        {"[MVTR] ", {{67, 70}}},
        {"[IAP] ", {{80, 98}}},
        {"[ISSP] ", {{106, 120}}},
        {"[fatFS] ", {{123, 141}}},
        {"[DALI] ", {{143, 146}}},
        {"[RDM] ", {{152, 152}, {155, 165}}},
        {"[DiskIo] ", {{187, 188}}},
    };
    // rfind with start 0 can match only at the beginning, so the result 0 means that the text
    // opens with the tag; otherwise npos comes back.
    for (const auto& [tag, ranges] : tags)
        for (auto [from, to] : ranges)
            for (int code = from; code <= to; ++code)
                EXPECT_EQ(
                    Qor_Error::getErrorDescription(static_cast<Qor_ErrorCode>(code)).rfind(tag, 0),
                    0u)
                    << code;
}

TEST(QorErrorTexts, CodeArithmeticForDeviceStatusRanges) {
    // Each base lies one below its block, so a status number counted from 1 can be added as it is:
    // 122 + 4 is 126, file not found, and 79 + 19 is 98, the last [IAP] text. The codes 122 and 79
    // themselves carry unrelated texts, so a status of 0 would read as one of those.
    EXPECT_EQ(static_cast<Qor_ErrorCode>(Qor_Error_FATFS_BASE) + 4, 126);
    EXPECT_EQ(static_cast<Qor_ErrorCode>(Qor_Error_IAP_BASE) + 19u, 98);
    // The timeout code is 17, and minus steps back from it by one.
    EXPECT_EQ(Qor_Error_Qor_TimeOut - 1, 16);
}

TEST(QorErrorTexts, DescriptionOfCode39SpansThreeLines) {
    Qor_Object::setErrorD(Qor_Error_System_Network_NoBuffers, "socket()");
    const std::string text = Qor_Object::getLastErrorDescription();
    // One line feed comes from text 39 itself and one is put between the text and the detail
    // socket(), which makes three lines.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);
}

}  // namespace
