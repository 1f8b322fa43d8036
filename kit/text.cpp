// Text: the 16-pixel fixed-pitch Gothic face, bold, without anti-aliasing. Glyphs are rendered
// once by SDL_ttf into 1-bit masks and kept, so steady frames only copy masks.
#include <SDL.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "internal.h"

namespace kit {
namespace {

// The matched font must list this exact family name; FindFontFile refuses fontconfig's
// substitutes.
constexpr const char* kFamily = "IPAGothic";
constexpr int kFontPixels = 16;
constexpr int kHalfWidth = 8;
constexpr int kFullWidth = 16;

struct Glyph {
  std::uint32_t codePoint = 0;  // 0: empty slot
  int width = 0, height = 0;
  // The advance only ever takes the values kHalfWidth or kFullWidth; GlyphFor snaps the real
  // advance to one of them.
  int advance = kHalfWidth;
  std::vector<std::uint8_t> mask;  // 1 where the glyph has ink
};

// Open addressing; cleared when three quarters full, which a game's handful of texts never reach.
constexpr int kCacheSlots = 1024;
Glyph gCache[kCacheSlots];
// It counts the slots filled since the last ClearCache and drives the clear at 768 of 1024 slots.
int gCacheUsed = 0;

TTF_Font* gFont = nullptr;
bool gTtfStarted = false;

// Asked once per process; fontconfig is shut again at once, as it keeps (and leaks) its
// configuration otherwise.
std::string FindFontFile() {
  // Even a failed search is remembered, so once the font is not found, a later StartText does not
  // look again.
  static bool looked = false;
  static std::string file;
  if (looked) return file;
  looked = true;
  if (!FcInit()) return file;
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(kFamily));
  if (!pattern) {
    FcFini();
    return file;
  }
  // fontconfig needs these substitutions before matching, or default properties such as size are
  // left unset.
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  if (match) {
    // fontconfig always answers with some font; only the face asked for will do.
    bool right = false;
    FcChar8* family = nullptr;
    // A font may list several family names; any exact match is accepted.
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; i++)
      if (std::strcmp(reinterpret_cast<const char*>(family), kFamily) == 0) right = true;
    FcChar8* path = nullptr;
    if (right && FcPatternGetString(match, FC_FILE, 0, &path) == FcResultMatch)
      file = reinterpret_cast<const char*>(path);
    FcPatternDestroy(match);
  }
  FcPatternDestroy(pattern);
  FcFini();
  return file;
}

void ClearCache() {
  // Clearing only the code points is enough, because GlyphFor treats code point 0 as an empty slot
  // and refills every field.
  for (Glyph& g : gCache) g.codePoint = 0;  // masks keep their storage for reuse
  gCacheUsed = 0;
}

const Glyph* GlyphFor(std::uint32_t cp) {
  // Linear probing starts at cp % 1024. For example 'B' (66) and U+3042 (12354 % 1024 = 66) share
  // home slot 66, so whichever comes second lands in 67.
  int slot = static_cast<int>(cp % kCacheSlots);
  for (int probe = 0; probe < kCacheSlots; probe++, slot = (slot + 1) % kCacheSlots) {
    if (gCache[slot].codePoint == cp) return &gCache[slot];
    // Slots are never freed one at a time, so an empty slot ends a probe chain and the code point
    // is known to be absent.
    if (gCache[slot].codePoint == 0) break;
  }
  // After a clear the home slot is empty, so the search restarts there. Without the restart the
  // glyph would land in a slot found before the clear.
  if (gCacheUsed >= kCacheSlots * 3 / 4) {
    ClearCache();
    slot = static_cast<int>(cp % kCacheSlots);
  }
  Glyph& g = gCache[slot];
  g.codePoint = cp;
  gCacheUsed++;
  int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
  if (TTF_GlyphMetrics32(gFont, cp, &minX, &maxX, &minY, &maxY, &advance) != 0) advance = kHalfWidth;
  // The threshold is (8 + 16) / 2 = 12. A measured advance of 10 becomes 8; an advance of 13
  // becomes 16.
  g.advance = advance >= (kHalfWidth + kFullWidth) / 2 ? kFullWidth : kHalfWidth;
  g.width = g.height = 0;
  // The Solid renderer gives an 8-bit surface whose pixel value 0 is background. Any nonzero byte
  // is ink, and rows are read by pitch, not by width.
  SDL_Surface* s = TTF_RenderGlyph32_Solid(gFont, cp, SDL_Color{255, 255, 255, 255});
  // If rendering or locking fails, the glyph stays cached with size 0: it draws nothing but still
  // advances the pen.
  if (s && SDL_LockSurface(s) == 0) {
    g.width = s->w;
    g.height = s->h;
    g.mask.assign(static_cast<size_t>(s->w) * s->h, 0);
    for (int y = 0; y < s->h; y++)
      for (int x = 0; x < s->w; x++)
        g.mask[static_cast<size_t>(y) * s->w + x] =
            static_cast<const std::uint8_t*>(s->pixels)[static_cast<size_t>(y) * s->pitch + x] != 0;
    SDL_UnlockSurface(s);
  }
  if (s) SDL_FreeSurface(s);
  return &g;
}

// One code point from UTF-8; a broken sequence gives '?' and moves on by one byte.
std::uint32_t NextCodePoint(const unsigned char*& p) {
  const unsigned char c = *p;
  int extra = 0;
  std::uint32_t cp = c;
  if (c < 0x80) {
    p++;
    return c;
  } else if ((c & 0xE0) == 0xC0) {
    extra = 1;
    cp = c & 0x1F;
  } else if ((c & 0xF0) == 0xE0) {
    extra = 2;
    cp = c & 0x0F;
  } else if ((c & 0xF8) == 0xF0) {
    extra = 3;
    cp = c & 0x07;
  } else {
    p++;
    return '?';
  }
  for (int i = 1; i <= extra; i++) {
    // A NUL terminator also fails this test, so a sequence cut short by the end of the string
    // never reads past it.
    if ((p[i] & 0xC0) != 0x80) {
      p++;
      return '?';
    }
    // Tracing E3 81 82: the lead byte gives 3 with two continuation bytes, then (3<<6)|1 = 0xC1,
    // then (0xC1<<6)|2 = 0x3042.
    cp = (cp << 6) | (p[i] & 0x3F);
  }
  p += extra + 1;
  return cp;
}

// Each pixel is clipped to the screen on its own, so a glyph partly off the screen still draws its
// visible part.
void DrawMask(const Glyph& g, int left, int top, std::uint32_t rgb) {
  for (int y = 0; y < g.height; y++) {
    const int row = top + y;
    if (row < 0 || row >= kScreenHeight) continue;
    for (int x = 0; x < g.width; x++) {
      const int col = left + x;
      if (col >= 0 && col < kScreenWidth && g.mask[static_cast<size_t>(y) * g.width + x])
        gBackBuffer[row * kScreenWidth + col] = rgb;
    }
  }
}

}  // namespace

void StartText() {
  // A second call is a no-op while the font is open; TTF_Init runs only once until EndText.
  if (gFont) return;
  if (!gTtfStarted) {
    if (TTF_Init() != 0) {
      std::fprintf(stderr, "velkorand: cannot start the font renderer (%s); texts will not show\n", TTF_GetError());
      return;
    }
    gTtfStarted = true;
  }
  const std::string file = FindFontFile();
  if (!file.empty()) gFont = TTF_OpenFont(file.c_str(), kFontPixels);
  if (!gFont) {
    std::fprintf(stderr, "velkorand: the %s font was not found (Debian: fonts-ipafont-gothic); texts will not show\n",
                 kFamily);
    return;
  }
  TTF_SetFontStyle(gFont, TTF_STYLE_BOLD);
}

void EndText() {
  // The cache is cleared first, because the cached masks came from the font being closed.
  ClearCache();
  if (gFont) TTF_CloseFont(gFont);
  gFont = nullptr;
  if (gTtfStarted) TTF_Quit();
  gTtfStarted = false;
}

}  // namespace kit

using namespace kit;

int DrawTextAt(int x, int y, const char* text, KitColor color, KitColor edgeColor) {
  // The call is logged before the arguments are checked, so a null text is still logged, with
  // empty text.
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::DrawText);
    call.x = x;
    call.y = y;
    call.color = color;
    if (text) call.text = text;
    LogCall(call);
  }
  // A null text answers -1. A missing font answers 0 and draws nothing.
  if (!text || !gFont) return text ? 0 : -1;

  // An edge colour whose low 24 bits are 0 means no outline, so a black outline cannot be asked
  // for.
  const std::uint32_t rgb = color & 0xFFFFFFu, edge = edgeColor & 0xFFFFFFu;
  // The pen is kept in long long, so a very long text cannot overflow its x position.
  long long penX = x, penY = y;
  for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p;) {
    const std::uint32_t cp = NextCodePoint(p);
    // A newline moves the pen back to the starting x and down one 16-pixel line.
    if (cp == '\n') {
      penX = x;
      penY += kFontPixels;
      continue;
    }
    // Other control characters are dropped without moving the pen.
    if (cp < 0x20) continue;
    const Glyph& g = *GlyphFor(cp);
    // A glyph more than 64 pixels outside the screen is not drawn but still advances the pen and
    // still enters the cache.
    if (penX > -64 && penX < kScreenWidth + 64 && penY > -64 && penY < kScreenHeight + 64) {
      const int gx = static_cast<int>(penX), gy = static_cast<int>(penY);
      // The eight one-pixel offsets are drawn first, so the fill drawn after them covers the
      // glyph's centre.
      if (edge != 0)
        for (int dy = -1; dy <= 1; dy++)
          for (int dx = -1; dx <= 1; dx++)
            if (dx || dy) DrawMask(g, gx + dx, gy + dy, edge);
      DrawMask(g, gx, gy, rgb);
    }
    penX += g.advance;
  }
  return 0;
}

int DrawFormattedTextAt(int x, int y, KitColor color, const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  // Output is cut at 1023 bytes. A multi-byte character split by the cut decodes as '?'.
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  // Formatted text is always drawn without an edge.
  return DrawTextAt(x, y, text, color, 0);
}
