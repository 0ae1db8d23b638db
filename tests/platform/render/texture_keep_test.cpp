// Textures drawn by code, kept in a file and read back at the next start.
#include "platform/render/texture_keep.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace platform;

namespace {

constexpr const char* kRecipe = "recipe-1";

// A texture that draws a pattern of its own and counts how often it is drawn.
struct Counted {
  // The count sits behind a shared pointer because the drawing function held by the texture also
  // needs it, and may be called whenever the pixels are first wanted.
  std::shared_ptr<std::atomic<int>> draws = std::make_shared<std::atomic<int>>(0);
  TexturePtr texture;

  Counted(std::string name, int w, int h, std::uint8_t seed) {
    // The local copy lets the lambda capture the pointer itself. Naming the member there would
    // capture `this`, which would dangle if the texture outlived this object.
    auto draws = this->draws;
    texture = Texture::Generated(
        w, h,
        [draws, seed](std::span<std::uint8_t> px, int, int) {
          ++*draws;
          // The product is cut to a byte, so with seed 3 byte 100 is 300 - 256 = 44. Different
          // seeds give patterns that can be told apart.
          for (std::size_t i = 0; i < px.size(); ++i) px[i] = static_cast<std::uint8_t>(i * seed);
        },
        std::move(name));
  }
};

struct Folder {
  fs::path path;
  Folder() {
    // mkdtemp writes the chosen letters over the six X's, so it needs a buffer it may change, not
    // a literal.
    std::string pattern = (fs::temp_directory_path() / "bantovelle-keep-XXXXXX").string();
    path = mkdtemp(pattern.data());
  }
  ~Folder() {
    // With an error code, remove_all reports a failure there instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string Bytes(const fs::path& file) const {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void Put(const fs::path& file, const std::string& bytes) const {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
  }
};

// The pointers are borrowed: the Counted objects must live as long as the list is used.
std::vector<const Texture*> Of(std::initializer_list<const Counted*> list) {
  std::vector<const Texture*> out;
  for (const Counted* c : list) out.push_back(c->texture.get());
  return out;
}

TEST(TextureKeep, KeptPixelsComeBackInPlaceOfDrawingOnlyUnderTheirNameAndSize) {
  Folder folder;
  Counted icon("icon", 8, 4, 3), glyph("glyph", 16, 16, 7), unnamed("", 4, 4, 5);
  ASSERT_TRUE(TextureKeep::Write(folder.path, kRecipe, Of({&icon, &glyph, &unnamed})));
  EXPECT_EQ(*icon.draws, 1);  // drawn to be written

  // The next start: the same names, one of another size, one the file never had.
  Counted icon2("icon", 8, 4, 3), glyph2("glyph", 8, 8, 7), fresh("fresh", 4, 4, 9);
  const TextureKeep keep = TextureKeep::Read(folder.path, kRecipe);
  EXPECT_EQ(keep.Size(), 2u);  // the unnamed one is not kept
  auto next = Of({&icon2, &glyph2, &fresh});
  // Only icon2 matches by both name and size. The file has glyph at 16 x 16, not 8 x 8, and has no
  // entry for fresh.
  EXPECT_EQ(keep.Fill(next), 1u);
  // Missing asks whether the list holds something the kept file can't supply. glyph2 and fresh
  // make it true, while icon2 alone does not.
  EXPECT_TRUE(keep.Missing(next));
  EXPECT_FALSE(keep.Missing(Of({&icon2})));
  EXPECT_TRUE(std::equal(icon2.texture->Pixels().begin(), icon2.texture->Pixels().end(),
                         icon.texture->Pixels().begin(), icon.texture->Pixels().end()));
  // This comes after Pixels() was read above, so it shows that the filled bytes were used and the
  // drawing function was not called.
  EXPECT_EQ(*icon2.draws, 0);
  (void)glyph2.texture->Pixels();
  (void)fresh.texture->Pixels();
  EXPECT_EQ(*glyph2.draws, 1);
  EXPECT_EQ(*fresh.draws, 1);
  // Pixels already there are never replaced.
  EXPECT_EQ(keep.Fill(next), 0u);
}

TEST(TextureKeep, AFileThatCannotBeTrustedIsNotUsed) {
  Folder folder;
  Counted icon("icon", 8, 4, 3);
  ASSERT_TRUE(TextureKeep::Write(folder.path, kRecipe, Of({&icon})));
  const fs::path file = TextureKeep::FileFor(folder.path, kRecipe);
  const std::string good = folder.Bytes(file);
  ASSERT_TRUE(TextureKeep::Decode(good, kRecipe));

  std::string flipped = good;
  // One bit of the middle byte is flipped and the length stays the same, so only a check of the
  // contents can notice it.
  flipped[good.size() / 2] ^= 0x10;
  const struct {
    const char* what;
    std::string bytes;
    const char* recipe;
    const char* says;
  } cases[] = {
      {"one pixel's byte changed", flipped, kRecipe, "checksum"},
      {"cut short", good.substr(0, good.size() - 9), kRecipe, "checksum"},
      {"empty", "", kRecipe, "not a file of kept textures"},
      {"another recipe's", good, "recipe-2", "another recipe"},
      {"not ours", std::string(64, 'x'), kRecipe, "not a file of kept textures"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto decoded = TextureKeep::Decode(c.bytes, c.recipe);
    ASSERT_FALSE(decoded);
    EXPECT_NE(decoded.Error().find(c.says), std::string::npos) << decoded.Error();

    // The bytes go where a read with the case's recipe will look. For "recipe-2" that puts a file
    // made for another recipe under the expected name, so the name alone can't reveal the
    // mismatch.
    folder.Put(TextureKeep::FileFor(folder.path, c.recipe), c.bytes);
    Counted again("icon", 8, 4, 3);
    // A bad file costs one redraw: nothing is filled in, and the texture draws itself when its
    // pixels are read.
    EXPECT_EQ(TextureKeep::Read(folder.path, c.recipe).Fill(Of({&again})), 0u);
    (void)again.texture->Pixels();
    EXPECT_EQ(*again.draws, 1);  // drawn anew
  }
  // No file at all: nothing kept, nothing said.
  EXPECT_EQ(TextureKeep::Read(folder.path / "none", kRecipe).Size(), 0u);
}

TEST(TextureKeep, WritingLeavesOnlyTheFileOfItsRecipe) {
  Folder folder;
  Counted icon("icon", 8, 4, 3);
  ASSERT_TRUE(TextureKeep::Write(folder.path, "old", Of({&icon})));
  folder.Put(folder.path / "prefs.json", "{}");
  ASSERT_TRUE(TextureKeep::Write(folder.path, "new", Of({&icon})));
  // Writing clears out the file of the earlier recipe but leaves prefs.json, so the clean-up must
  // pick its files and not empty the folder.
  EXPECT_FALSE(fs::exists(TextureKeep::FileFor(folder.path, "old")));
  EXPECT_TRUE(fs::exists(TextureKeep::FileFor(folder.path, "new")));
  EXPECT_TRUE(fs::exists(folder.path / "prefs.json"));
}

TEST(TextureKeep, AdoptTakesPixelsOnlyForAGeneratedTextureNotDrawnYet) {
  auto red = std::make_shared<const std::vector<std::uint8_t>>(2 * 2 * 4, 200);
  Counted drawn("a", 2, 2, 1);
  (void)drawn.texture->Pixels();
  // Adopt takes an owner to keep alive and a span of the bytes to show. The span may be just a
  // part of what the owner holds, as in the refused call further down.
  EXPECT_FALSE(drawn.texture->Adopt(red, *red));

  TexturePtr made = Texture::FromPixels(2, 2, std::vector<std::uint8_t>(16, 7));
  // A texture made from given pixels has nothing left to draw, so it refuses and keeps its own
  // bytes.
  EXPECT_FALSE(made->Adopt(red, *red));
  EXPECT_EQ(made->Pixels()[0], 7);

  Counted waiting("b", 2, 2, 1);
  // Twelve bytes are three pixels, while 2 x 2 needs sixteen. The refusal leaves the texture
  // waiting, so the next call can still succeed.
  EXPECT_FALSE(waiting.texture->Adopt(red, std::span(*red).first(12)));  // not its size
  EXPECT_TRUE(waiting.texture->Adopt(red, *red));
  // A weak pointer watches the bytes without keeping them alive, so whether it has expired depends
  // on the texture once `red` is reset.
  const std::weak_ptr<const std::vector<std::uint8_t>> watch = red;
  red.reset();  // the texture holds on to what it adopted
  ASSERT_FALSE(watch.expired());
  // Equal addresses show that the texture uses the adopted bytes in place and did not copy them.
  EXPECT_EQ(waiting.texture->Pixels().data(), watch.lock()->data());
  EXPECT_EQ(waiting.texture->Pixels()[0], 200);
  EXPECT_EQ(*waiting.draws, 0);
  // New pixels replace the adopted ones and let them go.
  waiting.texture->SetPixels(1, 1, {1, 2, 3, 4});
  EXPECT_TRUE(watch.expired());
  EXPECT_EQ(waiting.texture->Pixels()[0], 1);
}

}  // namespace
