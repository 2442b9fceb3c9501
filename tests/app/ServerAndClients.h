#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/app/ProgramRun.h"

namespace kv::test {

// A server run with its web host, and client runs of the real program that sign
// in to it over TLS, scripted by their options; each in a folder of the test's.
// The clients draw offscreen, or on the display given.
class ServerAndClients : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<ProgramRun> Server(const std::vector<std::string>& more = {});
  std::unique_ptr<ProgramRun> Client(const std::string& name, const std::vector<std::string>& more,
                                     const std::string& account = "aria", const std::string& display = "");
  std::filesystem::path folder;

 private:
  static std::map<std::string, std::string> Environment(const std::string& display);

  int port_ = FreePort();
  int webPort_ = FreePort();
};

}  // namespace kv::test
