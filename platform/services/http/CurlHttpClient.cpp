/*
 * Fetches https documents with libcurl on a single worker thread. Get queues a job, Transfer runs
 * it there and blocks until curl is done, and the answer returns as a continuation on the main
 * thread. During a transfer curl calls OnBody, which gathers the body under its cap, and
 * OnProgress, which reports progress and aborts when the worker queue is stopping. Both share one
 * Download that lives on Transfer's stack.
 */
#include "services/http/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <memory>
#include <mutex>
#include <string_view>

#include "engine/runtime/Log.h"

namespace engine {
namespace {

// Progress reaches the main thread at most this often.
constexpr auto kProgressInterval = std::chrono::milliseconds(100);

bool IsHttps(std::string_view url) {
  constexpr std::string_view scheme = "https://";
  if (url.size() <= scheme.size()) return false;
  for (std::size_t i = 0; i < scheme.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
  return true;
}

struct CurlDeleter {
  void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

struct Download {
  const HttpRequest& request;
  const SynchronizationContext::Poster& mainThread;
  const WorkerQueue& worker;
  std::string body;
  bool overCap = false;
  std::chrono::steady_clock::time_point lastProgress{};
};

std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Download*>(user);
  const std::size_t bytes = size * count;
  // Compares with the room left, which cannot wrap below zero: with a cap of 1000 and 900 bytes
  // held, a chunk of 200 exceeds the 100 left and is refused whole.
  if (bytes > transfer.request.maxBytes - std::min(transfer.request.maxBytes, transfer.body.size())) {
    transfer.overCap = true;
    return 0;  // curl ends the transfer with a write error
  }
  transfer.body.append(data, bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t total, curl_off_t received, curl_off_t, curl_off_t) {
  auto& transfer = *static_cast<Download*>(user);
  if (transfer.worker.stopping()) return 1;  // aborts
  if (!transfer.request.progress || received <= 0) return 0;
  auto now = std::chrono::steady_clock::now();
  // An update 40 ms after the last one is dropped, unless the body is complete, so that the end is
  // reported.
  if (now - transfer.lastProgress < kProgressInterval && received != total) return 0;
  transfer.lastProgress = now;
  // Captures copies, since the transfer may be over before the main thread runs this.
  transfer.mainThread.Post([progress = transfer.request.progress, received, total] {
    progress(static_cast<std::size_t>(received), static_cast<std::size_t>(std::max<curl_off_t>(total, 0)));
  });
  return 0;
}

void InitCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

CurlHttpClient::CurlHttpClient(SynchronizationContext::Poster mainThread, std::filesystem::path trustedCertificates)
    : mainThread_(mainThread), trusted_(std::move(trustedCertificates)), worker_(1, mainThread) {
  // The worker thread already exists here but has no job until Get is called, so curl is set up
  // before its first use.
  InitCurlOnce();
}

void CurlHttpClient::Get(HttpRequest request, std::function<void(const HttpResponse&)> done) {
  // Capturing this is sound because worker_ is destroyed first and joins its thread while the
  // other members still exist.
  worker_.Post([this, request = std::move(request), done = std::move(done)]() -> WorkerQueue::Continuation {
    HttpResponse response = Transfer(request);
    if (!done) return {};
    return [done, response = std::move(response)] { done(response); };
  });
}

HttpResponse CurlHttpClient::Transfer(const HttpRequest& request) {
  HttpResponse response;
  if (!IsHttps(request.url)) {
    response.networkError = "only https addresses are fetched";
    return response;
  }
  std::unique_ptr<CURL, CurlDeleter> curl(curl_easy_init());
  if (!curl) {
    response.networkError = "the HTTP client cannot start";
    return response;
  }
  Download transfer{request, mainThread_, worker_, {}, false, {}};
  CURL* handle = curl.get();
  char errorText[CURL_ERROR_SIZE] = {};
  curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
  curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
  curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "https");
  // IsHttps sees just the first address; this keeps a redirect from leading to plain http.
  curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(handle, CURLOPT_MAXREDIRS, 3L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
  const std::string trusted = trusted_.string();
  // With no path given, curl keeps its default authorities.
  if (!trusted.empty()) curl_easy_setopt(handle, CURLOPT_CAINFO, trusted.c_str());
  // Curl must not use signals for its timeouts when it runs off the main thread.
  curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, 10L);
  curl_easy_setopt(handle, CURLOPT_TIMEOUT, static_cast<long>(request.timeout.count()));
  // Lets curl refuse early when the server announces too large a size; OnBody covers answers that
  // announce none.
  curl_easy_setopt(handle, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBytes));
  curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(handle, CURLOPT_WRITEDATA, &transfer);
  // Curl calls OnProgress only with this off, and stopping a transfer early depends on that call.
  curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &transfer);
  const CURLcode code = curl_easy_perform(handle);
  // The cap is tested first, because curl reports OnBody's refusal as a mere write error.
  if (transfer.overCap || code == CURLE_FILESIZE_EXCEEDED) {
    response.networkError = "the answer is larger than " + std::to_string(request.maxBytes) + " bytes";
  } else if (code != CURLE_OK) {
    response.networkError = errorText[0] ? errorText : curl_easy_strerror(code);
  } else {
    // An error status such as 404 also lands here, as curl counts it a completed transfer;
    // HttpResponse tells them apart.
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &response.status);
    response.body = std::move(transfer.body);
  }
  return response;
}

}  // namespace engine
