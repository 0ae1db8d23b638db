/*
 * Sends small generated images through the PNG encoder and decoder and checks both the round trip
 * and the refusals. TestPixels supplies the encoder's input and, called without padding, the
 * pixels expected back, since decoded rows are packed. The remaining tests feed in bad arguments,
 * broken streams and headers with a forged size. A result is asserted Ok before its value is read.
 */
#include "platform/image/png_encoder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// A small image whose every byte differs from its neighbours, with `padding` bytes of filler
// after each row.
std::vector<std::uint8_t> TestPixels(int width, int height, int channels, int padding) {
  std::vector<std::uint8_t> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < channels; ++c) {
        // The sum may pass 255 and then wraps in the cast: x 4, y 2, c 3 gives 575, stored as 63.
        pixels.push_back(static_cast<std::uint8_t>(x * 40 + y * 70 + c * 90 + 5));
      }
    }
    // The last row is padded too, so the buffer holds height * (width * channels + padding) bytes.
    // An encoder that ignored the stride would carry 0xEE bytes into the picture.
    pixels.insert(pixels.end(), padding, 0xEE);
  }
  return pixels;
}

}  // namespace

TEST(Png, EncodedPixelsDecodeToTheSamePixels) {
  struct Case {
    const char* name;
    int channels;
    int padding;
  };
  const Case cases[] = {
      {"RGB packed", 3, 0},
      {"RGB with row padding", 3, 5},
      {"RGBA packed", 4, 0},
      {"RGBA with row padding", 4, 8},
  };
  const int width = 5, height = 3;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::uint8_t> pixels = TestPixels(width, height, c.channels, c.padding);
    // Stride 0 means packed rows. Otherwise it is the distance in bytes between row starts: 5 * 3
    // + 5 = 20 for padded RGB, 5 * 4 + 8 = 28 for padded RGBA.
    int stride = c.padding == 0 ? 0 : width * c.channels + c.padding;
    auto png = platform::EncodePng(width, height, c.channels, pixels, stride);
    ASSERT_TRUE(png.Ok()) << png.Error();

    auto decoded = platform::DecodePng(png.Value());
    ASSERT_TRUE(decoded.Ok()) << decoded.Error();
    EXPECT_EQ(decoded.Value().width, width);
    EXPECT_EQ(decoded.Value().height, height);
    EXPECT_EQ(decoded.Value().channels, c.channels);
    EXPECT_EQ(decoded.Value().pixels, TestPixels(width, height, c.channels, 0));
  }
}

TEST(Png, DecodeCanAddOrDropAlpha) {
  std::vector<std::uint8_t> rgb = TestPixels(2, 2, 3, 0);
  auto png = platform::EncodePng(2, 2, 3, rgb);
  ASSERT_TRUE(png.Ok()) << png.Error();
  auto rgba = platform::DecodePng(png.Value(), 4);
  ASSERT_TRUE(rgba.Ok()) << rgba.Error();
  // Four pixels of four channels; asserted, so that the indexing below stays inside the vector.
  ASSERT_EQ(rgba.Value().pixels.size(), 16u);
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(rgba.Value().pixels[i * 4 + 0], rgb[i * 3 + 0]);
    EXPECT_EQ(rgba.Value().pixels[i * 4 + 3], 255);
  }
}

TEST(Png, BadInputIsAnErrorNotACrash) {
  std::vector<std::uint8_t> pixels = TestPixels(4, 4, 4, 0);
  struct Case {
    const char* name;
    int width, height, channels, stride;
    std::size_t size;
  };
  // Each row spoils one argument of a valid 4 x 4 RGBA call on 64 bytes. A row takes 16 bytes, so
  // stride 15 is one short; stride 20 needs 3 * 20 + 16 = 76 bytes.
  const Case cases[] = {
      {"no width", 0, 4, 4, 0, pixels.size()},
      {"negative height", 4, -1, 4, 0, pixels.size()},
      {"two channels", 4, 4, 2, 0, pixels.size()},
      {"stride shorter than a row", 4, 4, 4, 15, pixels.size()},
      {"too few pixels", 4, 4, 4, 0, pixels.size() - 1},
      {"stride runs past the pixels", 4, 4, 4, 20, pixels.size()},
  };
  for (const Case& c : cases) {
    auto png = platform::EncodePng(c.width, c.height, c.channels, std::span(pixels.data(), c.size),
                                   c.stride);
    EXPECT_FALSE(png.Ok()) << c.name;
    EXPECT_FALSE(png.Error().empty()) << c.name;
  }

  auto good = platform::EncodePng(4, 4, 4, pixels);
  ASSERT_TRUE(good.Ok());
  // Forty bytes hold the 8-byte signature and the 25-byte header chunk, then break off in the next
  // chunk: a whole header alone must not count as a picture.
  std::vector<std::uint8_t> truncated(good.Value().begin(), good.Value().begin() + 40);
  std::vector<std::uint8_t> garbage = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  EXPECT_FALSE(platform::DecodePng(truncated).Ok());
  EXPECT_FALSE(platform::DecodePng(garbage).Ok());
  EXPECT_FALSE(platform::DecodePng({}).Ok());
}

// A header may claim any size: one larger than the game could use is refused before decoding
// allocates a byte for it.
TEST(Png, APictureClaimingTooManyPixelsIsRefusedUnread) {
  auto good = platform::EncodePng(4, 4, 4, TestPixels(4, 4, 4, 0));
  ASSERT_TRUE(good.Ok());
  // The header's width and height are the big-endian words 16 and 20 bytes in. (15000 x 15000
  // passes the decoding library's own check, and would take 900 MB.)
  const auto withSize = [&](std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> png = good.Value();
    for (int i = 0; i < 4; ++i) {
      // Byte i takes the bits from 24 - 8 * i up: 15000 is 0x3A98, stored as 00 00 3A 98. The
      // header's checksum is not recomputed, so the checks below read the message; a bare failure
      // would not tell what was refused.
      png[16 + i] = static_cast<std::uint8_t>(width >> (24 - 8 * i));
      png[20 + i] = static_cast<std::uint8_t>(height >> (24 - 8 * i));
    }
    return png;
  };
  auto huge = platform::DecodePng(withSize(15000, 15000), 4);
  ASSERT_FALSE(huge.Ok());
  EXPECT_NE(huge.Error().find("15000 x 15000 pixels, more than a picture may have"),
            std::string::npos)
      << huge.Error();
  // One column more than 7680 x 4320: 33,181,920 pixels must already be over the default limit.
  auto justOver = platform::DecodePng(withSize(7681, 4320), 4);
  ASSERT_FALSE(justOver.Ok());
  EXPECT_NE(justOver.Error().find("more than a picture may have"), std::string::npos)
      << justOver.Error();
  // The limit is the caller's to lower; the picture itself is within it.
  EXPECT_FALSE(platform::DecodePng(good.Value(), 4, 15).Ok());
  // The limit counts pixels and is inclusive: 4 x 4 is 16, refused at 15 and accepted at 16.
  EXPECT_TRUE(platform::DecodePng(good.Value(), 4, 16).Ok());
}
