/*
 * Words a failed GET, network error first, since that leaves the status 0.
 */
#include "services/http/HttpClient.h"

namespace engine {

std::string HttpResponse::error() const {
  if (isNetworkError()) return networkError;
  if (isHttpError()) return "HTTP error " + std::to_string(status);
  return {};
}

}  // namespace engine
