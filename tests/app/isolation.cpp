// Keeps every run of this test program away from a player's data: unless a test says
// otherwise (--data-dir, or its own LEANWAY_DATA_DIR), runs land in a temporary folder.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

class DataFolderIsolation : public ::testing::Environment {
 public:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::path(testing::TempDir()) / "leanway-app-tests-XXXXXX").string();
    if (char* made = mkdtemp(pattern.data())) {
      folder_ = made;
      setenv("LEANWAY_DATA_DIR", made, 1);
    }
  }
  void TearDown() override {
    std::error_code ec;
    if (!folder_.empty()) std::filesystem::remove_all(folder_, ec);
  }

 private:
  std::filesystem::path folder_;
};

const auto* const kIsolation = ::testing::AddGlobalTestEnvironment(new DataFolderIsolation);

}  // namespace
