// The reader against a public suite of JSON parsing cases: valid texts, invalid ones and texts
// whose reading is up to the parser. None may crash or hang the reader.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/level/level_json.h"

namespace Zendrix {

namespace {

namespace fs = std::filesystem;

fs::path SuiteDir() {
  const char* source = std::getenv("BANTOVELLE_SOURCE_DIR");
  fs::path root = source ? fs::path(source) : fs::current_path();
  return root / ".." / "shared" / "json-test-suite" / "test_parsing";
}

std::string ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// True when the text's first value, past white space, opens an object.
bool IsObjectText(const std::string& text) {
  std::size_t i = text.find_first_not_of(" \t\r\n");
  return i != std::string::npos && text[i] == '{';
}

TEST(JsonSuiteTest, ReaderHandlesEveryCase) {
  fs::path dir = SuiteDir();
  if (!fs::is_directory(dir)) {
    GTEST_SKIP() << "the JSON test suite is not at " << dir.string()
                 << " (it lives in ../shared/json-test-suite beside the source tree)";
  }
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  ASSERT_GT(files.size(), 300u);

  int objects = 0;
  for (const fs::path& file : files) {
    std::string name = file.filename().string();
    SCOPED_TRACE(name);
    std::string text = ReadAll(file);
    platform::Result<LevelData> r = ReadLevel(text);
    switch (name[0]) {
      case 'n':
        EXPECT_FALSE(r.Ok());
        EXPECT_FALSE(r.Error().empty());
        break;
      case 'y':
        if (IsObjectText(text)) {
          ++objects;
          EXPECT_TRUE(r.Ok()) << r.Error();
        } else {
          EXPECT_FALSE(r.Ok());
          EXPECT_NE(r.Error().find("a level is a JSON object"), std::string::npos) << r.Error();
        }
        break;
      default:  // i_: either answer, as long as a refusal says why
        if (!r.Ok()) {
          EXPECT_FALSE(r.Error().empty());
        }
        break;
    }
  }
  EXPECT_GT(objects, 10);
}

}  // namespace

}  // namespace Zendrix
