// Writer and reader throughput on arrays of item slots (46 bytes each), against a
// memcpy of the same bytes in the same run ("memcpy_ratio": how many times the
// memcpy's time the encoding takes).

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstring>
#include <vector>

#include "connection/GeneratedNetworkCode.h"
#include "core/items/ItemSlot.h"
#include "net/NetworkCodec.h"
#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"

namespace {

std::vector<kv::ItemSlot> Slots(std::size_t count) {
  kv::GeneratedNetworkCode::InitReadWriters();
  std::vector<kv::ItemSlot> slots(count);
  for (std::size_t i = 0; i < count; ++i) {
    slots[i].item.hash = static_cast<std::int32_t>(i * 2654435761u);
    slots[i].item.rarety = static_cast<std::uint8_t>(i % 5);
    slots[i].amount = static_cast<std::int32_t>(i % 20);
  }
  return slots;
}

double Seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Copies the bytes once: the yardstick.
double MemcpySeconds(const std::uint8_t* from, std::vector<std::uint8_t>& to) {
  const auto start = std::chrono::steady_clock::now();
  std::memcpy(to.data(), from, to.size());
  benchmark::DoNotOptimize(to.data());
  benchmark::ClobberMemory();
  return Seconds(std::chrono::steady_clock::now() - start);
}

void BM_WriteItemSlots(benchmark::State& state) {
  const auto slots = Slots(static_cast<std::size_t>(state.range(0)));
  engine::NetworkWriter writer;
  writer.Write(slots);
  std::vector<std::uint8_t> copy(writer.size());
  double encoding = 0;
  double copying = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    writer.Reset();
    writer.Write(slots);
    benchmark::DoNotOptimize(writer.bytes().data());
    benchmark::ClobberMemory();
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(seconds);
    encoding += seconds;
    copying += MemcpySeconds(writer.bytes().data(), copy);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * writer.size()));
  state.counters["bytes"] = static_cast<double>(writer.size());
  state.counters["memcpy_ratio"] = copying > 0 ? encoding / copying : 0;
}
BENCHMARK(BM_WriteItemSlots)->Arg(40)->Arg(1000)->UseManualTime();

void BM_ReadItemSlots(benchmark::State& state) {
  const auto slots = Slots(static_cast<std::size_t>(state.range(0)));
  engine::NetworkWriter writer;
  writer.Write(slots);
  std::vector<std::uint8_t> copy(writer.size());
  double decoding = 0;
  double copying = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    engine::NetworkReader reader(writer.bytes());
    auto read = reader.Read<std::vector<kv::ItemSlot>>();
    benchmark::DoNotOptimize(read.data());
    const double seconds = Seconds(std::chrono::steady_clock::now() - start);
    state.SetIterationTime(seconds);
    decoding += seconds;
    copying += MemcpySeconds(writer.bytes().data(), copy);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * writer.size()));
  state.counters["memcpy_ratio"] = copying > 0 ? decoding / copying : 0;
}
BENCHMARK(BM_ReadItemSlots)->Arg(40)->Arg(1000)->UseManualTime();

}  // namespace
