#pragma once

#include <gtest/gtest.h>

#include <filesystem>

namespace kv::test {

// The screenshot is of the size given and shows a picture, not one colour.
::testing::AssertionResult IsPicture(const std::filesystem::path& file, int width, int height);

}  // namespace kv::test
