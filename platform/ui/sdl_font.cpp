// The interface's fonts through SDL_ttf.
#include <SDL.h>
#include <SDL_ttf.h>
#include <algorithm>

#include <cstring>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <utility>
#include <vector>

#include "platform/ui/font.h"
#include "platform/ui/font_files.h"

namespace platform {
namespace {

struct Fonts {
  bool searched = false;
  std::filesystem::path keptIn;        // where the search's answer is kept, if anywhere
  bool fromKept = false;               // the files came from there, not from a search
  bool searchFirst = true;             // off: the known files first, a search only without them
  std::vector<std::string> files;      // to try, best first
  std::vector<std::string> boldFiles;  // likewise, for bold text; the plain ones follow
  std::string error;
  std::map<int, TTF_Font*> bySize;  // bold fonts under the negated size
  std::vector<int> firstSizes;      // kept: drawn first by the start that kept them
  std::set<int> drawnSizes;         // drawn by this start, likewise (warming aside)

  ~Fonts() { Close(); }
  void Close() {
    for (auto& [size, font] : bySize) {
      if (font && TTF_WasInit()) TTF_CloseFont(font);
    }
    bySize.clear();
  }
};

// The process's fonts: SDL_ttf is one library for the whole process and not safe to call from
// two threads at once, so every use of it here holds this lock.
std::mutex g_fontsLock;
Fonts g_fonts;

Fonts& TheFonts() {
  return g_fonts;
}

void Search(Fonts& f) {
  if (f.searched) return;
  f.searched = true;
  std::optional<detail::FontFiles> kept;
  if (!f.keptIn.empty()) kept = detail::KeptFontFiles(f.keptIn);
  f.fromKept = kept.has_value();
  if (!kept && !f.searchFirst) {
    detail::FontFiles known = detail::KnownFontFiles();
    if (!known.plain.empty()) kept = std::move(known);
  }
  detail::FontFiles found = kept ? std::move(*kept) : detail::InterfaceFontFiles();
  f.files = std::move(found.plain);
  f.boldFiles = std::move(found.bold);
  f.error = std::move(found.error);
  f.firstSizes = std::move(found.firstSizes);
}

Result<TTF_Font*> FontOfSize(int pixelSize, bool bold) {
  Fonts& f = TheFonts();
  const int key = bold ? -pixelSize : pixelSize;
  if (auto it = f.bySize.find(key); it != f.bySize.end()) return it->second;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    return Failure{std::string("the font library did not start: ") + TTF_GetError()};
  }
  Search(f);
  if (f.files.empty()) return Failure{f.error};
  std::string tried;
  for (const std::string& file : bold ? f.boldFiles : f.files) {
    if (TTF_Font* font = TTF_OpenFont(file.c_str(), pixelSize)) {
      f.bySize[key] = font;
      return font;
    }
    tried += "\n  " + file + ": " + TTF_GetError();
  }
  return Failure{"no interface font would open:" + tried};
}

}  // namespace

Result<std::string> FindInterfaceFont() {
  std::lock_guard lock(g_fontsLock);
  Fonts& f = TheFonts();
  Search(f);
  if (f.files.empty()) return Failure{f.error};
  return f.files.front();
}

namespace {

Result<TextPixels> Draw(std::string_view text, int pixelSize, TextAlign align, bool bold,
                        bool warming, int wrapWidth = 0) {
  TextPixels out;
  if (text.empty()) return out;
  if (pixelSize < 1 || pixelSize > 1024) {
    return Failure{"text cannot be drawn at " + std::to_string(pixelSize) +
                   " pixels: the size must be from 1 to 1024"};
  }
  std::lock_guard lock(g_fontsLock);
  auto font = FontOfSize(pixelSize, bold);
  if (!font) return Failure{font.Error()};
  if (!warming) TheFonts().drawnSizes.insert(bold ? -pixelSize : pixelSize);
  TTF_SetFontWrappedAlign(font.Value(), align == TextAlign::kLeft    ? TTF_WRAPPED_ALIGN_LEFT
                                        : align == TextAlign::kRight ? TTF_WRAPPED_ALIGN_RIGHT
                                                                     : TTF_WRAPPED_ALIGN_CENTER);
  std::string line(text);
  SDL_Surface* drawn =
      TTF_RenderUTF8_Blended_Wrapped(font.Value(), line.c_str(), SDL_Color{255, 255, 255, 255},
                                     static_cast<Uint32>(std::max(wrapWidth, 0)));
  if (!drawn) return Failure{std::string("cannot draw the text: ") + TTF_GetError()};
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(drawn);
  if (!rgba) return Failure{std::string("cannot convert the drawn text: ") + SDL_GetError()};
  out.width = rgba->w;
  out.height = rgba->h;
  out.rgba.resize(static_cast<size_t>(out.width) * out.height * 4);
  SDL_LockSurface(rgba);
  for (int y = 0; y < out.height; ++y) {
    const auto* src = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
    std::uint8_t* dst = &out.rgba[static_cast<size_t>(y) * out.width * 4];
    for (int x = 0; x < out.width; ++x) {
      // White everywhere, so that filtering at the glyphs' edges never darkens the tint.
      dst[x * 4 + 0] = dst[x * 4 + 1] = dst[x * 4 + 2] = 255;
      dst[x * 4 + 3] = src[x * 4 + 3];
    }
  }
  SDL_UnlockSurface(rgba);
  SDL_FreeSurface(rgba);
  return out;
}

}  // namespace

Result<TextPixels> DrawText(std::string_view text, int pixelSize, TextAlign align, bool bold,
                            int wrapWidth) {
  return Draw(text, pixelSize, align, bold, false, wrapWidth);
}

void KeepFontChoiceIn(std::filesystem::path file) {
  std::lock_guard lock(g_fontsLock);
  g_fonts.keptIn = std::move(file);
}

void FindFontWithoutSearch() {
  std::lock_guard lock(g_fontsLock);
  g_fonts.searchFirst = false;
}

std::vector<std::pair<int, bool>> KeptFirstFontSizes() {
  std::lock_guard lock(g_fontsLock);
  Search(g_fonts);
  std::vector<std::pair<int, bool>> sizes;
  for (int s : g_fonts.firstSizes) sizes.emplace_back(s < 0 ? -s : s, s < 0);
  return sizes;
}

void RefreshKeptFontChoice() {
  detail::FontFiles used;
  std::filesystem::path file;
  bool fromKept = false;
  std::vector<int> keptSizes;
  {
    std::lock_guard lock(g_fontsLock);
    if (g_fonts.keptIn.empty() || !g_fonts.searched) return;
    file = g_fonts.keptIn;
    fromKept = g_fonts.fromKept;
    used.plain = g_fonts.files;
    used.bold = g_fonts.boldFiles;
    used.firstSizes.assign(g_fonts.drawnSizes.begin(), g_fonts.drawnSizes.end());
    keptSizes = g_fonts.firstSizes;
  }
  // The search runs without the lock: it is fontconfig's alone, and takes a while. Files that
  // came from a search at this start need none, and are not kept yet.
  detail::FontFiles found = fromKept ? detail::InterfaceFontFiles() : used;
  if (found.plain.empty()) return;
  found.firstSizes = std::move(used.firstSizes);
  const bool same = fromKept && found.plain == used.plain && found.bold == used.bold &&
                    found.firstSizes == keptSizes;
  if (!same) (void)detail::KeepFontFiles(file, found);  // if not kept, the next start searches
}

void WarmFont(int pixelSize, bool bold, std::string_view characters) {
  if (characters.empty()) return;
  (void)Draw(characters, pixelSize, TextAlign::kLeft, bold, true);
}

void CloseFonts() {
  std::lock_guard lock(g_fontsLock);
  TheFonts().Close();
}

}  // namespace platform
