// Image loading (PNG through libpng, BMP through SDL), cell sheets and the image handle table.
#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "internal.h"

static_assert(std::endian::native == std::endian::little,
              "images are read as BGRA bytes into 0xAARRGGBB words");

namespace kit {

HandleTable<Image> gImages(1 << 15);

namespace {

// Anything larger is a broken file, not art for an 800 x 512 screen.
constexpr int kMaxSide = 16384;
constexpr long long kMaxPixels = 1LL << 26;

bool SizeAcceptable(long long w, long long h) {
  return w > 0 && h > 0 && w <= kMaxSide && h <= kMaxSide && w * h <= kMaxPixels;
}

// Gaps of fewer invisible pixels than this inside a row are drawn over as part of a keyed or
// blended run: going over them costs less than starting another run.
constexpr int kRunGap = 16;

// Whether any blending is needed, and per row the runs of pixels that can show at all (neither
// black nor fully transparent), so that the blits copy whole runs, skip what shows nothing and
// key or blend only where they must.
void Analyze(Image& image) {
  image.opaque = std::all_of(image.pixels.begin(), image.pixels.end(), [](std::uint32_t p) { return (p >> 24) == 255; });
  // With alpha to blend, black is made fully transparent, so the blend alone decides.
  if (!image.opaque)
    for (std::uint32_t& p : image.pixels)
      if ((p & 0xFFFFFFu) == 0) p = 0;
  auto shows = [](std::uint32_t p) { return (p & 0xFFFFFFu) != 0 && (p >> 24) != 0; };
  const RunKind mixed = image.opaque ? RunKind::Keyed : RunKind::Blended;

  image.runs.clear();
  image.rowRuns.assign(static_cast<size_t>(image.height) + 1, 0);
  image.contentLeft = image.width;
  image.contentRight = 0;
  image.contentTop = image.height;
  image.contentBottom = 0;
  for (int y = 0; y < image.height; y++) {
    const std::uint32_t* row = &image.pixels[static_cast<size_t>(y) * image.width];
    int x = 0;
    while (x < image.width) {
      while (x < image.width && !shows(row[x])) x++;
      if (x == image.width) break;
      // A run ends at a gap of kRunGap invisible pixels or at the end of the row.
      const int from = x;
      int to = x, gap = 0;
      bool whole = true;
      for (; x < image.width && gap < kRunGap; x++) {
        if (!shows(row[x])) {
          gap++;
          continue;
        }
        if (gap > 0 || (row[x] >> 24) != 255) whole = false;
        gap = 0;
        to = x + 1;
      }
      x = to;
      image.runs.push_back(Run{from, to, whole ? RunKind::Copy : mixed});
      image.contentLeft = std::min(image.contentLeft, from);
      image.contentRight = std::max(image.contentRight, to);
      image.contentTop = std::min(image.contentTop, y);
      image.contentBottom = y + 1;
    }
    image.rowRuns[static_cast<size_t>(y) + 1] = static_cast<std::int32_t>(image.runs.size());
  }
  image.runs.shrink_to_fit();
}

// The reason a picture was refused for its size, for the line that names it.
std::string SizeProblem(long long w, long long h) {
  const std::string size = std::to_string(w) + " x " + std::to_string(h) + " pixels";
  return (w <= 0 || h <= 0) ? "no pixels (" + size + ")" : "too large (" + size + ")";
}

std::uint32_t LittleEndian(const unsigned char* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = bytes - 1; i >= 0; i--) v = (v << 8) | p[i];
  return v;
}

bool ReadPng(std::FILE* file, Image& out, std::string& why) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  // Only the header is read here: the size is checked before anything is decoded.
  if (!png_image_begin_read_from_stdio(&png, file)) {
    why = std::string("a broken PNG (") + png.message + ")";
    return false;
  }
  png.format = PNG_FORMAT_BGRA;
  // Without a gamma chunk libpng takes 16-bit samples as linear light and lightens them on the
  // way to 8 bits; they are sRGB like 8-bit ones, so 16 bits must draw as the same picture.
  png.flags |= PNG_IMAGE_FLAG_16BIT_sRGB;
  if (!SizeAcceptable(png.width, png.height)) {
    why = SizeProblem(png.width, png.height);
    png_image_free(&png);
    return false;
  }
  out.width = static_cast<int>(png.width);
  out.height = static_cast<int>(png.height);
  out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
  if (!png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr)) {
    why = std::string("a broken PNG (") + png.message + ")";
    png_image_free(&png);
    return false;
  }
  return true;
}

// SDL sizes its surface from the header before it reads a pixel: a few bytes of RLE claiming
// 30,000 x 30,000 pixels would cost gigabytes, so the header's size is checked first.
bool BmpHeaderSize(std::FILE* file, long long& w, long long& h) {
  unsigned char head[26];
  if (std::fread(head, 1, sizeof head, file) != sizeof head) return false;
  if (LittleEndian(head + 14, 4) == 12) {  // the old OS/2 header: unsigned 16-bit sizes
    w = LittleEndian(head + 18, 2);
    h = LittleEndian(head + 20, 2);
  } else {
    w = static_cast<std::int32_t>(LittleEndian(head + 18, 4));
    h = static_cast<std::int32_t>(LittleEndian(head + 22, 4));
    if (h < 0) h = -h;  // rows stored top-down
  }
  return true;
}

bool ReadBmp(std::FILE* file, Image& out, std::string& why) {
  long long w = 0, h = 0;
  if (!BmpHeaderSize(file, w, h)) {
    why = "a broken BMP (its header is cut short)";
    return false;
  }
  if (!SizeAcceptable(w, h)) {
    why = SizeProblem(w, h);
    return false;
  }
  std::rewind(file);
  SDL_RWops* stream = SDL_RWFromFP(file, SDL_FALSE);
  SDL_Surface* loaded = stream ? SDL_LoadBMP_RW(stream, 1) : nullptr;
  if (!loaded) {
    why = std::string("a broken BMP (") + SDL_GetError() + ")";
    return false;
  }
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) {
    why = std::string("cannot be converted (") + SDL_GetError() + ")";
    return false;
  }
  bool ok = SizeAcceptable(argb->w, argb->h) && SDL_LockSurface(argb) == 0;
  if (ok) {
    out.width = argb->w;
    out.height = argb->h;
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; y++) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(argb->pixels) +
                                                               static_cast<size_t>(y) * argb->pitch);
      // A BMP has no alpha of its own; only its black is transparent.
      for (int x = 0; x < out.width; x++) out.pixels[static_cast<size_t>(y) * out.width + x] = row[x] | 0xFF000000u;
    }
    SDL_UnlockSurface(argb);
  } else {
    why = SizeProblem(argb->w, argb->h);
  }
  SDL_FreeSurface(argb);
  return ok;
}

// Chooses the decoder by the file's first bytes, not by its name. On failure `why` says, in a
// few words, what is wrong with the file.
bool ReadImageFile(const std::string& path, Image& out, std::string& why) {
  std::FILE* file = OpenFile(path, "rb");
  if (!file) {
    why = LastFileError();
    return false;
  }
  unsigned char magic[8] = {};
  const size_t got = std::fread(magic, 1, sizeof magic, file);
  std::rewind(file);
  bool ok = false;
  if (got == 8 && png_sig_cmp(magic, 0, 8) == 0)
    ok = ReadPng(file, out, why);
  else if (got >= 2 && magic[0] == 'B' && magic[1] == 'M')
    ok = ReadBmp(file, out, why);
  else
    why = got == 0 ? "an empty file" : "not a PNG or BMP picture";
  std::fclose(file);
  return ok;
}

// One line for a picture that is left out, so that a broken install does not pass in silence.
void SayLeftOut(const char* path, const std::string& why) {
  std::fprintf(stderr, "velkorand: the picture %s is left out: %s\n", path, why.c_str());
}

int AddImage(Image&& image) {
  Analyze(image);
  const int handle = gImages.Allocate();
  if (handle == 0) return -1;
  Image* slot = gImages.Get(handle);
  *slot = std::move(image);
  slot->live = true;
  return handle;
}

}  // namespace

void ReleaseAllImages() { gImages.Clear(); }

}  // namespace kit

using namespace kit;

int LoadImageFile(const char* path, int) {
  const Loading loading(path);
  int handle = -1;
  Image image;
  std::string why;
  if (path && ReadImageFile(MapPath(path), image, why)) {
    handle = AddImage(std::move(image));
    if (handle == -1) why = "too many pictures loaded";
  }
  if (path && handle == -1) SayLeftOut(path, why);
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::LoadImage);
    call.handle = handle;
    call.text = path ? path : "";
    LogCall(call);
  }
  return handle;
}

int LoadImageCells(const char* path, int total, int across, int down, int cellWidth, int cellHeight,
                   int* handles, int) {
  const Loading loading(path);
  (void)down;  // cells are placed by `across` alone
  int result = -1;
  Image sheet;
  std::string why = "no cells to cut";
  if (path && handles && total > 0 && across > 0 && cellWidth > 0 && cellHeight > 0 &&
      ReadImageFile(MapPath(path), sheet, why)) {
    result = 0;
    for (int n = 0; n < total; n++) {
      const long long left = static_cast<long long>(n % across) * cellWidth;
      const long long top = static_cast<long long>(n / across) * cellHeight;
      int handle = -1;
      if (left < sheet.width && top < sheet.height) {
        Image cell;
        cell.width = static_cast<int>(std::min<long long>(cellWidth, sheet.width - left));
        cell.height = static_cast<int>(std::min<long long>(cellHeight, sheet.height - top));
        cell.pixels.resize(static_cast<size_t>(cell.width) * cell.height);
        for (int y = 0; y < cell.height; y++)
          std::memcpy(&cell.pixels[static_cast<size_t>(y) * cell.width],
                      &sheet.pixels[static_cast<size_t>(top + y) * sheet.width + left],
                      static_cast<size_t>(cell.width) * sizeof(std::uint32_t));
        handle = AddImage(std::move(cell));
      }
      if (handle == -1) {
        for (int made = 0; made < n; made++) gImages.Release(handles[made]);
        result = -1;
        why = left < sheet.width && top < sheet.height
                  ? "too many pictures loaded"
                  : "cell " + std::to_string(n) + " begins outside the picture (" + std::to_string(sheet.width) +
                        " x " + std::to_string(sheet.height) + " pixels)";
        break;
      }
      handles[n] = handle;
    }
  }
  if (path && result == -1) SayLeftOut(path, why);
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::LoadCells);
    call.handle = result;
    call.text = path ? path : "";
    LogCall(call);
  }
  return result;
}

int ReleaseImage(int handle) {
  if (handle == -1 || handle == 0) return 0;
  if (gSettings.logCalls) {
    KitCall call = MakeCall(KitOp::ReleaseImage);
    call.handle = handle;
    LogCall(call);
  }
  return gImages.Release(handle) ? 0 : -1;
}

int KitTestMakeImage(int width, int height, std::uint32_t argb) {
  if (!SizeAcceptable(width, height)) return -1;
  Image image;
  image.width = width;
  image.height = height;
  image.pixels.assign(static_cast<size_t>(width) * height, argb);
  return AddImage(std::move(image));
}
