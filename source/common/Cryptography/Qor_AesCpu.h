#pragma once

// Whether the AES contexts run through nettle, whose "fat" build picks the CPU's AES
// instructions at run time; elsewhere they run the portable rounds of Qor_AesRounds.
// Both give the same bytes.
namespace Qor_AesCpu {

// True when this CPU has AES instructions (decided once).
bool available();

}  // namespace Qor_AesCpu
