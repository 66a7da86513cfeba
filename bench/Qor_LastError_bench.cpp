// Cost of one last-error call: set with and without a message, and get.
#include <benchmark/benchmark.h>

#include <string>

#include "Runtime/Qor_Object.h"

namespace {

void BM_SetErrorNoMessage(benchmark::State& state) {
    const std::string empty;
    for (auto _ : state) Qor_Object::setErrorD(Qor_Error_Qor_TimeOut, empty);
}
BENCHMARK(BM_SetErrorNoMessage)->ThreadRange(1, 8);

void BM_SetErrorWithMessage(benchmark::State& state) {
    const std::string message = "socket creation error on 127.0.0.1:24299";
    for (auto _ : state) Qor_Object::setErrorD(Qor_Error_InvalidArgument, message);
}
BENCHMARK(BM_SetErrorWithMessage)->ThreadRange(1, 8);

void BM_GetLastError(benchmark::State& state) {
    Qor_Object::setErrorD(Qor_Error_Qor_TimeOut, std::string());
    for (auto _ : state) benchmark::DoNotOptimize(Qor_Object::getLastError());
}
BENCHMARK(BM_GetLastError)->ThreadRange(1, 8);

void BM_GetLastErrorDescription(benchmark::State& state) {
    Qor_Object::setErrorD(Qor_Error_Qor_TimeOut, "message");
    for (auto _ : state) benchmark::DoNotOptimize(Qor_Object::getLastErrorDescription());
}
BENCHMARK(BM_GetLastErrorDescription);

}  // namespace
