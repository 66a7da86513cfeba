/*
 * Turns the product word read from a device into a product code, and a product code back into such
 * a word. A word with bit 31 clear is looked up, together with the device type, in a map filled
 * once from kOldCodes; a word with the bit set carries the code in its lower 31 bits and needs no
 * table. The reverse direction is a plain switch that takes no device type, so several codes share
 * one word and only the type tells them apart on the way back.
 */
#include "ObjectModel/Qor_OldProductCodeConverter.h"

#include "Runtime/Qor_StaticTest.h"

namespace {

// One table line in plain integers, cast to the map's key types by the constructor. The old codes
// listed here stay below 0x80000000, so the cast to int32_t keeps their value.
struct Row {
    int32_t typeId;
    uint32_t oldCode;
    int32_t productCode;
};

// In insertion order: a key inserted twice keeps its later value.
const Row kOldCodes[] = {{6, 0x141, 21},       {6, 0x141, 38},       {6, 0x481, 40},
                         {6, 0x881, 41},       {6, 0x2000045, 3},    {6, 0x200008D, 43},
                         {6, 0x2000095, 32},   {6, 0x20000A5, 33},   {7, 0x140, 38},
                         {7, 0x141, 38},       {7, 0x881, 41},       {7, 0x1000045, 30},
                         {7, 0x2000085, 14},   {7, 0x200008D, 31},   {8, 0x201, 36},
                         {8, 0x2000005, 2},    {9, 0x1000005, 12},   {9, 0x1000005, 12},
                         {9, 0x1001, 39},      {9, 0x20001, 37},     {9, 0x1000005, 34},
                         {9, 0x2000005, 35},   {9, 0x2000007, 44},   {9, 0x2000087, 44},
                         {10, 0x20001, 37},    {10, 0x1000005, 34},  {10, 0x2000005, 35},
                         {10, 0x2000007, 44},  {10, 0x2000087, 44},  {12, 0, 0},
                         {12, 0x481, 19},      {12, 0x40001, 11},    {12, 0x40081, 11},
                         {12, 0x80001, 13},    {12, 0x80081, 13},    {12, 0x2000045, 9},
                         {12, 0x8000005, 17},  {12, 0x20000001, 22}, {14, 0, 0},
                         {14, 0x481, 19},      {14, 0x40001, 11},    {14, 0x40081, 11},
                         {14, 0x80001, 13},    {14, 0x80081, 13},    {14, 0x2000045, 29},
                         {14, 0x8000005, 17},  {14, 0x20000001, 22}, {18, 0, 0},
                         {18, 0x481, 21},      {18, 0x2000045, 6},   {18, 0x200008D, 5},
                         {18, 0x20000001, 22}, {20, 0, 0},           {20, 0x141, 18},
                         {20, 0x1000045, 8},   {20, 0x2000005, 35},  {20, 0x2000007, 7},
                         {20, 0x2000085, 14},  {20, 0x2000087, 7},   {20, 0x4000005, 16},
                         {20, 0x20000001, 22}, {21, 0, 0},           {21, 0x141, 18},
                         {21, 0x201, 20},      {21, 0x2000005, 2},   {21, 0x10000001, 15},
                         {21, 0x20000001, 22}, {23, 0, 0},           {23, 0x141, 18},
                         {23, 0x201, 20},      {23, 0x2000005, 28},  {23, 0x10000001, 15},
                         {25, 0, 0},           {25, 0x20000001, 22}, {25, 0x40000000, 23},
                         {27, 0x20000001, 22}, {29, 0, 0},           {31, 0, 0},
                         {31, 0x10001, 4},     {31, 0x20000001, 22}, {33, 0, 0},
                         {33, 0x10001, 24},    {33, 0x20000001, 22}, {35, 0, 0},
                         {35, 0x100001, 1},    {35, 0x20000001, 22}, {37, 0, 0},
                         {37, 0x100001, 26},   {37, 0x20000001, 22}, {39, 0, 0},
                         {39, 0x100001, 1},    {41, 0, 0},           {41, 0x20000001, 22},
                         {46, 0, 0},           {49, 0, 0},           {51, 0, 0},
                         {53, 0, 0},           {55, 0, 0},           {57, 0, 0},
                         {59, 0, 0},           {61, 0, 0},           {63, 0, 0},
                         {65, 0, 0},           {67, 0, 0},           {69, 0, 0}};

// The mapping cannot be reversed without the device type: codes 2, 28 and 35 share 0x2000005,
// which the table reads back as 2 for type 8, 28 for type 23 and 35 for type 9.
int32_t productionWord(int32_t code) {
    switch (code) {
        case 1:
            return 0x100001;
        case 2:
        case 28:
        case 35:
            return 0x2000005;
        case 3:
        case 6:
        case 9:
        case 29:
            return 0x2000045;
        case 4:
        case 24:
            return 0x10001;
        case 5:
        case 31:
        case 43:
            return 0x200008D;
        case 7:
            return 0x2000087;
        case 8:
        case 30:
            return 0x1000045;
        case 11:
            return 0x40081;
        case 12:
        case 34:
            return 0x1000005;
        case 13:
            return 0x80081;
        case 14:
            return 0x2000085;
        case 15:
            return 0x10000001;
        case 16:
            return 0x4000005;
        case 17:
            return 0x8000005;
        case 18:
        case 38:
            return 0x141;
        case 19:
        case 21:
        case 40:
        case 42:
            return 0x481;
        case 20:
        case 36:
            return 0x201;
        case 32:
            return 0x2000095;
        case 33:
            return 0x20000A5;
        case 37:
            return 0x20001;
        case 39:
            return 0x1001;
        case 41:
            return 0x881;
        default:
            // A code without a bit mask is stored as itself with bit 31 set: 22 becomes
            // 0x80000016, which convertToProductCode reads back as 22. Code 0 becomes 0x80000000,
            // so its word is not zero either.
            return static_cast<int32_t>(static_cast<uint32_t>(code) | 0x80000000u);
    }
}

}  // namespace

Qor_OldProductCodeConverter::Qor_OldProductCodeConverter()
    : Qor_Object("Qor_OldProductCodeConverter") {
    // Assignment through operator[] overwrites, so the later of two rows with the same key wins:
    // {6, 0x141} ends as 38, not 21, and {9, 0x1000005} as 34, not 12.
    for (const Row& row : kOldCodes)
        _oldCodes[{static_cast<Qor_DeviceTypeId>(row.typeId), static_cast<int32_t>(row.oldCode)}] =
            row.productCode;
}

const Qor_OldProductCodeConverter& Qor_OldProductCodeConverter::instance() {
    // C++ initialises a local static once even when several threads arrive together, and as
    // nothing changes the map afterwards, lookups need no lock.
    static const Qor_OldProductCodeConverter converter;
    return converter;
}

Qor_ProductCode Qor_OldProductCodeConverter::convertToProductCode(Qor_DeviceTypeId typeId,
                                                                  int32_t raw) {
    // Bit 31 is the sign bit, so a non-negative word is an old bit mask.
    if (raw >= 0) return convertOldCodeProductToProductCode(typeId, raw);
    // With the sign bit cleared the code cannot be negative, and one upper bound is enough:
    // 0x80000038 gives 56, the last accepted code, while 0x80000039 gives 57 and so -2.
    const int32_t code = raw & 0x7FFFFFFF;
    return code < ProductCodeCount ? code : OutOfRangeProductCode;
}

Qor_ProductCode Qor_OldProductCodeConverter::convertOldCodeProductToProductCode(
    Qor_DeviceTypeId typeId, int32_t oldCode) {
    return instance().convertOldToNewProductCode(typeId, oldCode);
}

Qor_ProductCode Qor_OldProductCodeConverter::convertOldToNewProductCode(
    const Qor_DeviceTypeId& typeId, int32_t oldCode) const {
    const auto found = _oldCodes.find({typeId, oldCode});
    // The 0 for an unknown pair looks the same as the 0 of rows such as {12, 0, 0}; a caller
    // cannot tell them apart.
    return found == _oldCodes.end() ? Qor_ProductCode(0) : found->second;
}

int32_t Qor_OldProductCodeConverter::QorProductCodeToProductionCode(Qor_ProductCode code) {
    return productionWord(code.value);
}

// Walks codes 0 to 56 and stops at the first without a word. The default branch of productionWord
// sets bit 31, so only a case that returns 0 could fail here.
bool Qor_OldProductCodeConverter::performStaticTest() {
    static const char* const expression = "QorProductCodeToProductionCode(code) != 0";
    for (Qor_ProductCode code = 0; code < ProductCodeCount; code++) {
        if (!Qor_StaticTest::check(QorProductCodeToProductionCode(code) != 0, expression))
            return false;
    }
    return true;
}
