/*
 * Sends GETs through the real client to an HTTPS server on the loopback address and checks what
 * comes back. The fixture registers the routes and starts the server. Fetch then makes a client,
 * sends one request and steps the world until the answer has come through the main-thread queue.
 * The cases differ in the route, the size cap and the authority file the client is given.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "HttpsTestServer.h"
#include "engine/runtime/Clock.h"
#include "engine/scene/World.h"
#include "services/SynchronizationContext.h"
#include "services/http/CurlHttpClient.h"
#include "tests/support/TempFolder.h"

namespace engine {
namespace {

HttpRequest Request(std::string url, std::size_t cap = 1024 * 1024) {
  HttpRequest request;
  request.url = std::move(url);
  request.maxBytes = cap;
  request.timeout = std::chrono::seconds(10);
  return request;
}

constexpr const char* kList = R"({"server":[{"name":"Local","ip":"127.0.0.1"}],"pub":[]})";

class CurlHttpClientTest : public ::testing::Test {
 protected:
  CurlHttpClientTest() : server(folder.path()) {
    server.routes().Get("/serverKesdrin.json",
                        [](const httplib::Request&, httplib::Response& r) { r.set_content(kList, "application/json"); });
    server.routes().Get("/missing", [](const httplib::Request&, httplib::Response& r) {
      r.status = 404;
      r.set_content(kList, "application/json");  // an error page that would parse
    });
    server.routes().Get("/big", [](const httplib::Request&, httplib::Response& r) {
      r.set_content(std::string(2 * 1024 * 1024, 'x'), "application/octet-stream");
    });
    // The port is read when a request comes in, not here: it is still 0 until Start has bound the
    // socket.
    server.routes().Get("/to-http", [this](const httplib::Request&, httplib::Response& r) {
      r.set_redirect("http://127.0.0.1:" + std::to_string(server.port()) + "/serverKesdrin.json");
    });
    // A relative target keeps the scheme, so this redirect stays on https.
    server.routes().Get("/to-https", [](const httplib::Request&, httplib::Response& r) {
      r.set_redirect("/serverKesdrin.json");
    });
    EXPECT_TRUE(server.Start());
  }

  // GETs with a client trusting `authority` and waits for the answer on the main thread.
  HttpResponse Fetch(HttpRequest request, const std::filesystem::path& authority) {
    CurlHttpClient client(world.Get<SynchronizationContext>().poster(), authority);
    std::optional<HttpResponse> answer;
    client.Get(std::move(request), [&](const HttpResponse& response) { answer = response; });
    // Twenty seconds outlast the request's own ten, so a transfer that times out can still deliver
    // its error before the wait ends.
    for (auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         !answer && std::chrono::steady_clock::now() < until;) {
      world.Step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_TRUE(answer) << "no answer came";
    // EXPECT_TRUE does not stop the test, so a stand-alone error with status 0 is returned instead
    // of reading an empty optional.
    return answer.value_or(HttpResponse{"none", 0, {}});
  }
  HttpResponse Fetch(const std::string& path, std::size_t cap = 1024 * 1024) {
    return Fetch(Request(server.Url(path), cap), server.authority());
  }

  // The order of these members matters: the server writes its certificates into the folder, and
  // the world takes the clock.
  test::TempFolder folder;
  test::HttpsTestServer server;
  ManualClock clock;
  World world{"main", clock};
};

TEST_F(CurlHttpClientTest, AListFromAServerOfTheLocalAuthorityArrivesWhole) {
  HttpResponse response = Fetch("/serverKesdrin.json");
  EXPECT_TRUE(response.ok()) << response.error();
  EXPECT_EQ(response.body, kList);
  EXPECT_TRUE(Fetch("/to-https").ok()) << "a redirect on https is followed";
}

TEST_F(CurlHttpClientTest, AnErrorStatusIsAnErrorAndNotADocument) {
  HttpResponse response = Fetch("/missing");
  EXPECT_TRUE(response.isHttpError());
  EXPECT_FALSE(response.ok());
  EXPECT_EQ(response.status, 404);
  EXPECT_EQ(response.error(), "HTTP error 404");
}

TEST_F(CurlHttpClientTest, RefusedTransfersAreNetworkErrors) {
  test::TempFolder other;
  ASSERT_TRUE(Certificates::EnsureLocal(other.path(), {}));
  struct Case {
    const char* what;
    HttpRequest request;
    std::filesystem::path authority;
  };
  // Every case keeps the rest of its request valid. The big body, for instance, has 2 MiB against
  // a cap of 64 KiB, while its certificate and scheme are fine.
  const std::vector<Case> cases = {
      {"plain http", Request("http://127.0.0.1:" + std::to_string(server.port()) + "/serverKesdrin.json"),
       server.authority()},
      {"a redirect to http", Request(server.Url("/to-http")), server.authority()},
      {"a body over its cap", Request(server.Url("/big"), 64 * 1024), server.authority()},
      {"a certificate of another authority", Request(server.Url("/serverKesdrin.json")),
       Certificates::AuthorityFile(other.path())},
  };
  for (const Case& c : cases) {
    HttpResponse response = Fetch(c.request, c.authority);
    EXPECT_TRUE(response.isNetworkError()) << c.what;
    EXPECT_TRUE(response.body.empty()) << c.what;
  }
}

TEST_F(CurlHttpClientTest, ProgressReachesTheMainThreadUpToTheWholeBody) {
  std::vector<std::size_t> seen;
  std::size_t total = 0;
  // The cap must exceed the 2 MiB body; the default of 1 MiB would turn this into a refused
  // transfer.
  HttpRequest request = Request(server.Url("/big"), 4 * 1024 * 1024);
  const auto mainThread = std::this_thread::get_id();
  request.progress = [&](std::size_t received, std::size_t announced) {
    EXPECT_EQ(std::this_thread::get_id(), mainThread);
    seen.push_back(received);
    total = announced;
  };
  HttpResponse response = Fetch(request, server.authority());
  ASSERT_TRUE(response.ok()) << response.error();
  world.Step();  // progress posted before the answer has run already; nothing after it
  ASSERT_FALSE(seen.empty());
  // The announced total must be the full 2097152 bytes, while the last report may fall short of
  // them, so it is only bounded from above.
  EXPECT_EQ(total, response.body.size());
  EXPECT_LE(seen.back(), response.body.size());
}

}  // namespace
}  // namespace engine
