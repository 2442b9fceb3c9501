#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>

namespace engine {

// One GET and what it allows: how much may come, for how long.
struct HttpRequest {
  std::string url;
  std::size_t maxBytes = 1024 * 1024;
  std::chrono::seconds timeout{20};
  // Bytes so far and the announced total (0 when unknown), now and then on the
  // main thread while the body comes.
  std::function<void(std::size_t received, std::size_t total)> progress;
};

// How a GET ended. A network error (no answer, a refused certificate, a body over
// its cap, an address that is not https) leaves the status 0; an answer with an
// error status is an HTTP error, whose body is not the document asked for.
struct HttpResponse {
  std::string networkError;
  long status = 0;
  std::string body;

  bool isNetworkError() const { return !networkError.empty(); }
  bool isHttpError() const { return !isNetworkError() && (status < 200 || status > 299); }
  bool ok() const { return !isNetworkError() && !isHttpError(); }
  // What went wrong, for a log line or the player; empty when nothing did.
  std::string error() const;
};

// GETs over HTTPS. The answer comes on the main thread, in a later frame.
class HttpClient {
 public:
  virtual ~HttpClient() = default;
  virtual void Get(HttpRequest request, std::function<void(const HttpResponse&)> done) = 0;
};

}  // namespace engine
