/* The exported DMX functions of a whole tick: a frame set in one call and the frames of
 * many universes sent as one batch. C11, declared beside Qor_C_wrapper.h. */
#ifndef QOR_C_WRAPPER_DMX_BATCH_H
#define QOR_C_WRAPPER_DMX_BATCH_H

#include "Qor_C_wrapper.h"

/* The most frames one batch takes; a longer list is refused whole (23). */
#define QOR_DMX_BATCH_MAX 4096u

QOR_C_BEGIN

/* Sets count channels from startChannel to bytes; a range past the buffer is refused (23)
 * and leaves the buffer as it was; a null bytes with a count: 67. */
void Qor_DmxSecuredBuffer_setValues(uint64_t buffer, uint32_t startChannel, const uint8_t* bytes,
                                    uint32_t count);

/* Sends buffers[i] to universes[i] for each i below count, as Qor_DmxUniverse_sendDmx
 * would, and hands the network frames to the system together (one call per socket and 64
 * frames). 1 when every frame was sent; otherwise 0 with the last failure as the last
 * error. A bad handle (68) fails its own frame only: the others still go. */
uint8_t Qor_DmxUniverse_sendDmxBatch(const uint64_t* universes, const uint64_t* buffers,
                                     uint32_t count);

/* The same batch with the values given, not held in buffers: frames[i] holds lengths[i]
 * channels for universes[i], sent as a buffer of that size holding them would be. A length
 * over 512 (23) or a null frame with a length (67) fails its own frame only. */
uint8_t Qor_DmxUniverse_sendDmxFrames(const uint64_t* universes, const uint8_t* const* frames,
                                      const uint32_t* lengths, uint32_t count);

QOR_C_END

#endif
