/*
 * Exercises loading and listing of text resources against a temporary folder tree that the fixture
 * builds before a test and removes after it. LoadText goes from a name without extension to a
 * file's text, and ListFolder goes from a folder to such names; both are handed the root directly.
 * The fixture also sets that root on its own engine, which leaves the process-wide root alone. The
 * last test covers the process-wide root, which can't be changed once it has been read.
 */
#include "platform/resources/resources.h"

#include "platform/core/engine.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/files/files.h"

namespace fs = std::filesystem;

namespace {

class ResourcesTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "bantovelle-res-XXXXXX").string();
    root_ = mkdtemp(pattern.data());
    // Each file's text is its own path, so a load shows exactly which file was read. The set mixes
    // the special cases: 3 as both .json and .txt, numbers whose text order differs from their
    // numeric order, names starting with a dot, and an extension that is not a resource.
    for (const char* name :
         {"Levels/1.json", "Levels/2.json", "Levels/10.json", "Levels/11.json", "Levels/100.json",
          "Levels/3.txt", "Levels/3.json", "Levels/sub/5.json", "Levels/notes.md", "Levels/.7.json",
          "Levels/.backup/8.json", "Other/readme.txt"}) {
      Write(name, std::string("text of ") + name);
    }
    // The link's target doesn't exist. Listing has to leave it out and still succeed.
    fs::create_symlink(root_ / "nowhere.json", root_ / "Levels" / "dangling.json");
    platform::SetResourceRoot(engine_, root_);
  }
  void TearDown() override { fs::remove_all(root_); }
  void Write(const fs::path& name, const std::string& text) {
    fs::create_directories((root_ / name).parent_path());
    // ASSERT_TRUE returns only from this helper, so a failed write is recorded but SetUp carries
    // on.
    ASSERT_TRUE(platform::WriteFileAtomically(root_ / name, text).Ok());
  }

  fs::path root_;
  platform::Engine engine_;
};

}  // namespace

TEST_F(ResourcesTest, LoadsByNameTryingJsonThenTxt) {
  EXPECT_EQ(platform::ResourceRoot(engine_), root_);
  platform::Engine other;
  // An engine without a root of its own falls back to the process-wide one. This call also reads
  // that root, which fixes it for the rest of the run.
  EXPECT_EQ(platform::ResourceRoot(other), platform::ResourceRoot()) << "the process's root";
  struct Case {
    const char* name;
    const char* text;
  };
  const Case cases[] = {
      {"Levels/1", "text of Levels/1.json"},
      {"Levels/3", "text of Levels/3.json"},
      {"Levels/sub/5", "text of Levels/sub/5.json"},
      {"Other/readme", "text of Other/readme.txt"},
  };
  for (const Case& c : cases) {
    // Levels/3 exists with both extensions and must give the .json text. Other/readme has only a
    // .txt, so it is found on the second try.
    auto text = platform::LoadText(c.name, root_);
    ASSERT_TRUE(text.Ok()) << c.name << ": " << text.Error();
    EXPECT_EQ(text.Value(), c.text) << c.name;
  }
}

TEST_F(ResourcesTest, MissingResourceNamesItAndTheFilesTried) {
  auto text = platform::LoadText("Levels/99", root_);
  ASSERT_FALSE(text.Ok());
  EXPECT_NE(text.Error().find("\"Levels/99\""), std::string::npos) << text.Error();
  EXPECT_NE(text.Error().find((root_ / "Levels/99.json").string()), std::string::npos)
      << text.Error();
  EXPECT_NE(text.Error().find((root_ / "Levels/99.txt").string()), std::string::npos)
      << text.Error();

  // A folder or an unknown extension is not a text resource.
  EXPECT_FALSE(platform::LoadText("Levels/sub", root_).Ok());
  EXPECT_FALSE(platform::LoadText("Levels/notes", root_).Ok());
}

TEST_F(ResourcesTest, NamesThatLeaveTheRootAreRefused) {
  // The file really exists where "../outside" leads, so a failure to load it comes from the
  // refused name and not from a missing file.
  Write("../outside.json", "secret");  // beside the root, reachable only with ..
  const char* names[] = {"",           "/Levels/1", "../outside", "Levels/../../outside",
                         "Levels/./1", "Levels//1", "Levels\\1",  "Levels/1/",
                         "./Levels/1", "Levels/.."};
  for (const char* name : names) {
    auto text = platform::LoadText(name, root_);
    ASSERT_FALSE(text.Ok()) << "accepted \"" << name << "\"";
    // The quotes make the check work for the empty name too, which must appear in the error as a
    // bare pair of quotes.
    EXPECT_NE(text.Error().find("\"" + std::string(name) + "\""), std::string::npos)
        << text.Error();
  }
  for (const char* folder : {"..", "/", "Levels/../..", "/Levels"}) {
    EXPECT_FALSE(platform::ListFolder(folder, root_).Ok()) << "listed \"" << folder << "\"";
  }
  // This file lies outside root_, so TearDown would leave it behind.
  fs::remove(root_.parent_path() / "outside.json");
}

TEST_F(ResourcesTest, ListsEveryResourceBelowAFolderInNaturalOrder) {
  // Numbers are compared by value, so 3 comes before 10, and 11 before 100. Levels/3 is listed
  // once although two files carry that name.
  const std::vector<std::string> levels = {"Levels/1",  "Levels/2",   "Levels/3",    "Levels/10",
                                           "Levels/11", "Levels/100", "Levels/sub/5"};
  // A folder may end in a slash, unlike the name of a resource, which is refused with one.
  for (const char* folder : {"Levels", "Levels/"}) {
    auto names = platform::ListFolder(folder, root_);
    ASSERT_TRUE(names.Ok()) << names.Error();
    EXPECT_EQ(names.Value(), levels) << folder;
  }
  auto everything = platform::ListFolder("", root_);
  ASSERT_TRUE(everything.Ok()) << everything.Error();
  // The empty folder name means the root itself, which adds just Other/readme to the seven levels.
  EXPECT_EQ(everything.Value().size(), levels.size() + 1);
  EXPECT_EQ(everything.Value().back(), "Other/readme");

  auto missing = platform::ListFolder("Nothing", root_);
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.Error().find("\"Nothing\""), std::string::npos) << missing.Error();
}

TEST(ResourceRoot, DefaultsToTheSourceTreesResourceFolderAndIsFixedOnceRead) {
  const char* source = std::getenv("BANTOVELLE_SOURCE_DIR");
  if (source == nullptr) GTEST_SKIP() << "BANTOVELLE_SOURCE_DIR is set by CTest";
  const fs::path root = platform::ResourceRoot();
  // Both sides are made canonical so that links or dots in either path don't matter. The weak form
  // also accepts a path that doesn't exist.
  EXPECT_EQ(fs::weakly_canonical(root),
            fs::weakly_canonical(fs::path(source) / "Assets/_Bantovelle/Resources"));
  auto set = platform::SetResourceRoot(fs::temp_directory_path());
  ASSERT_FALSE(set.Ok()) << "the root changed after it was read";
  // The refusal has to name the root that stays in force.
  EXPECT_NE(set.Error().find(root.string()), std::string::npos) << set.Error();
  EXPECT_EQ(platform::ResourceRoot(), root);
}
