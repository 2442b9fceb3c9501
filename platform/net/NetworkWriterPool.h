#pragma once

#include <cstddef>

#include "net/NetworkWriter.h"

namespace engine {

class PooledNetworkWriter;

// Writers for messages, reused so that sending allocates nothing once the
// buffers have grown to the sizes the game sends. The game runs on one thread;
// each thread has its own pool, so the pool needs no lock.
class NetworkWriterPool {
 public:
  // An empty writer; it goes back to the pool when the handle goes.
  static PooledNetworkWriter Get();
  // Writers waiting in this thread's pool.
  static std::size_t available();

 private:
  friend class PooledNetworkWriter;
  static void Return(NetworkWriter* writer);
};

class PooledNetworkWriter {
 public:
  PooledNetworkWriter(PooledNetworkWriter&& other) noexcept : writer_(other.writer_) { other.writer_ = nullptr; }
  PooledNetworkWriter& operator=(PooledNetworkWriter&&) = delete;
  PooledNetworkWriter(const PooledNetworkWriter&) = delete;
  ~PooledNetworkWriter() {
    if (writer_) NetworkWriterPool::Return(writer_);
  }

  NetworkWriter& operator*() const { return *writer_; }
  NetworkWriter* operator->() const { return writer_; }

 private:
  friend class NetworkWriterPool;
  explicit PooledNetworkWriter(NetworkWriter* writer) : writer_(writer) {}
  NetworkWriter* writer_;
};

}  // namespace engine
