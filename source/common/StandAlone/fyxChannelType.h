#pragma once

// Kind of a fixture channel of a channel setting, numbered as the channel-kind name table
// (0 "UNDEF" to 42 "BRIGHT"). Stored in shows by number: never renumber.
enum fyxChannelType : int {
    fyxChannelType_UNDEF = 0,
    fyxChannelType_DIMMER = 7,
    fyxChannelType_RED = 25,
    fyxChannelType_GREEN = 26,
    fyxChannelType_BLUE = 27,
};
