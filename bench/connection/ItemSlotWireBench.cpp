// Writer and reader throughput on arrays of item slots (46 bytes each), against
// memcpy of the same bytes in the same run: "memcpy_ratio" is the encoding's
// throughput over memcpy's (1 would be as fast as copying the bytes).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <span>
#include <vector>

#include "connection/GeneratedNetworkCode.h"
#include "core/items/ItemSlot.h"
#include "net/NetworkCodec.h"
#include "net/NetworkReader.h"
#include "net/NetworkWriter.h"

namespace {

using Clock = std::chrono::steady_clock;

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

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// Runs the encoding in batches, each followed by as many memcpys of the same
// bytes, so that both are timed alike and the clock's cost vanishes in the batch.
// The time reported is the encoding's, per batch; memcpy_ratio is its throughput
// over memcpy's.
template <class Body>
void Measure(benchmark::State& state, std::span<const std::uint8_t> bytes, Body&& body) {
  std::vector<std::uint8_t> copy(bytes.size());
  const std::size_t batch = std::max<std::size_t>(16, (std::size_t{512} << 10) / bytes.size());
  double encoding = 0;
  double copying = 0;
  for (auto _ : state) {
    const auto start = Clock::now();
    for (std::size_t i = 0; i < batch; ++i) body();
    const auto encoded = Clock::now();
    for (std::size_t i = 0; i < batch; ++i) {
      std::memcpy(copy.data(), bytes.data(), bytes.size());
      benchmark::DoNotOptimize(copy.data());
      benchmark::ClobberMemory();
    }
    const double seconds = Seconds(encoded - start);
    encoding += seconds;
    copying += Seconds(Clock::now() - encoded);
    state.SetIterationTime(seconds);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * batch * bytes.size()));
  state.counters["bytes"] = static_cast<double>(bytes.size());
  state.counters["batch"] = static_cast<double>(batch);
  state.counters["memcpy_ratio"] = encoding > 0 ? copying / encoding : 0;
}

void BM_WriteItemSlots(benchmark::State& state) {
  const auto slots = Slots(static_cast<std::size_t>(state.range(0)));
  engine::NetworkWriter writer;
  writer.Write(slots);
  std::vector<std::uint8_t> bytes(writer.bytes().begin(), writer.bytes().end());
  Measure(state, bytes, [&] {
    writer.Reset();
    writer.Write(slots);
    benchmark::DoNotOptimize(writer.bytes().data());
    benchmark::ClobberMemory();
  });
}
BENCHMARK(BM_WriteItemSlots)->Arg(40)->Arg(1000)->UseManualTime();

void BM_ReadItemSlots(benchmark::State& state) {
  const auto slots = Slots(static_cast<std::size_t>(state.range(0)));
  engine::NetworkWriter writer;
  writer.Write(slots);
  Measure(state, writer.bytes(), [&] {
    engine::NetworkReader reader(writer.bytes());
    auto read = reader.Read<std::vector<kv::ItemSlot>>();
    benchmark::DoNotOptimize(read.data());
  });
}
BENCHMARK(BM_ReadItemSlots)->Arg(40)->Arg(1000)->UseManualTime();

}  // namespace
