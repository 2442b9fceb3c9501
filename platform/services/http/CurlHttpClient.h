#pragma once

#include <filesystem>
#include <functional>

#include "services/SynchronizationContext.h"
#include "services/WorkerQueue.h"
#include "services/http/HttpClient.h"

namespace engine {

// The HTTP client on libcurl: one worker thread takes the GETs in turn and hands
// each answer to the main thread's synchronisation context. Only https is
// spoken, redirects included; certificates are checked against the given
// authorities, and bodies stop at their cap. Destruction stops the transfer
// under way and drops the ones waiting; their answers never come.
class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient(SynchronizationContext::Poster mainThread, std::filesystem::path trustedCertificates);
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  void Get(HttpRequest request, std::function<void(const HttpResponse&)> done) override;

 private:
  HttpResponse Transfer(const HttpRequest& request);

  SynchronizationContext::Poster mainThread_;
  std::filesystem::path trusted_;
  // Last, so that it stops its transfer before what the transfer reads goes.
  WorkerQueue worker_;
};

}  // namespace engine
