#include "net/NetworkWriterPool.h"

#include <memory>
#include <vector>

namespace engine {
namespace {

// A writer that once held a huge message gives its buffer back rather than
// keeping it for ever.
constexpr std::size_t kKeptCapacity = 1024 * 1024;

std::vector<std::unique_ptr<NetworkWriter>>& Pool() {
  thread_local std::vector<std::unique_ptr<NetworkWriter>> pool;
  return pool;
}

}  // namespace

PooledNetworkWriter NetworkWriterPool::Get() {
  auto& pool = Pool();
  if (pool.empty()) return PooledNetworkWriter(new NetworkWriter);
  NetworkWriter* writer = pool.back().release();
  pool.pop_back();
  writer->Reset();
  return PooledNetworkWriter(writer);
}

std::size_t NetworkWriterPool::available() { return Pool().size(); }

void NetworkWriterPool::Return(NetworkWriter* writer) {
  writer->ShrinkTo(kKeptCapacity);
  Pool().emplace_back(writer);
}

}  // namespace engine
