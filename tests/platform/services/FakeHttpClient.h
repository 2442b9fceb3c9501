#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "services/SynchronizationContext.h"
#include "services/http/HttpClient.h"

namespace engine::test {

// An HTTP client whose answers the test gives: each GET waits until answered,
// and the answer reaches its continuation through the world's main-thread queue,
// as a real one does.
class FakeHttpClient final : public HttpClient {
 public:
  struct Pending {
    HttpRequest request;
    std::function<void(const HttpResponse&)> done;
  };

  explicit FakeHttpClient(SynchronizationContext& mainThread) : mainThread_(mainThread.poster()) {}

  void Get(HttpRequest request, std::function<void(const HttpResponse&)> done) override {
    pending.push_back({std::move(request), std::move(done)});
  }

  // Answers the oldest GET of the address (all of it when the address is empty).
  bool Answer(const std::string& url, HttpResponse response) {
    for (auto it = pending.begin(); it != pending.end(); ++it) {
      if (!url.empty() && it->request.url != url) continue;
      Pending taken = std::move(*it);
      pending.erase(it);
      if (taken.request.progress) {
        auto progress = taken.request.progress;
        std::size_t size = response.body.size();
        mainThread_.Post([progress, size] { progress(size / 2, size); });
      }
      mainThread_.Post([done = std::move(taken.done), response = std::move(response)] { done(response); });
      return true;
    }
    return false;
  }
  static HttpResponse Ok(std::string body) { return {{}, 200, std::move(body)}; }
  static HttpResponse Status(long status, std::string body = {}) { return {{}, status, std::move(body)}; }
  static HttpResponse NetworkError(std::string error) { return {std::move(error), 0, {}}; }

  std::vector<Pending> pending;

 private:
  SynchronizationContext::Poster mainThread_;
};

}  // namespace engine::test
