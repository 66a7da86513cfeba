#pragma once

#include "Tarnwick/Channel.h"

namespace Tarnwick {

// The loops that write presets take one element for a plain 8-bit channel and
// two for a 16-bit pair: after each write, go on only when the channel is a
// half of a pair and the first half was not written yet.
struct PairRule {
    bool msbOrLsbDone = false;
    bool hasMSBOrLSB = false;

    void reset() {
        msbOrLsbDone = false;
        m_first.reset();
    }
    // Before writing through `channel`: the second write is the pair's other half. A further
    // preset of the half already written (the fine half had none) would overwrite its byte.
    bool takes(const Channel::Ref& channel) const {
        return !msbOrLsbDone || !channel || channel != m_first;
    }
    // After writing through `channel`: true to go on with the loop.
    bool next(const Channel::Ref& channel) {
        hasMSBOrLSB = channel && (channel->getFYXChannel()->getIsLSB() ||
                                  channel->getFYXChannel()->getIsMSB());
        if (hasMSBOrLSB && !msbOrLsbDone) {
            msbOrLsbDone = true;
            m_first = channel;
            return true;
        }
        return false;
    }

private:
    Channel::Ref m_first;
};

}  // namespace Tarnwick
