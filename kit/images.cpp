// Image loading (PNG through libpng, BMP through SDL), cell sheets and the image handle table.
#include <SDL.h>
#include <png.h>

#include <algorithm>
#include <bit>
#include <cstdio>
#include <cstring>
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

// Whether any blending is needed, and per row the span of pixels that can show at all (neither
// black nor fully transparent), so the blits skip the empty margins of sprites and explosions.
void Analyze(Image& image) {
  image.opaque = true;
  image.rowFrom.assign(static_cast<size_t>(image.height), 0);
  image.rowTo.assign(static_cast<size_t>(image.height), 0);
  image.contentLeft = image.width;
  image.contentRight = 0;
  image.contentTop = image.height;
  image.contentBottom = 0;
  for (int y = 0; y < image.height; y++) {
    const std::uint32_t* row = &image.pixels[static_cast<size_t>(y) * image.width];
    int from = image.width, to = 0;
    for (int x = 0; x < image.width; x++) {
      const std::uint32_t p = row[x];
      if ((p >> 24) != 255) image.opaque = false;
      if ((p & 0xFFFFFFu) != 0 && (p >> 24) != 0) {
        from = std::min(from, x);
        to = x + 1;
      }
    }
    if (from >= to) from = to = 0;
    image.rowFrom[static_cast<size_t>(y)] = from;
    image.rowTo[static_cast<size_t>(y)] = to;
    if (from < to) {
      image.contentLeft = std::min(image.contentLeft, from);
      image.contentRight = std::max(image.contentRight, to);
      image.contentTop = std::min(image.contentTop, y);
      image.contentBottom = y + 1;
    }
  }
  // With alpha to blend, black is made fully transparent, so the blend alone decides.
  if (!image.opaque)
    for (std::uint32_t& p : image.pixels)
      if ((p & 0xFFFFFFu) == 0) p = 0;
}

bool ReadPng(const std::string& path, Image& out) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
  png.format = PNG_FORMAT_BGRA;
  if (!SizeAcceptable(png.width, png.height)) {
    png_image_free(&png);
    return false;
  }
  out.width = static_cast<int>(png.width);
  out.height = static_cast<int>(png.height);
  out.pixels.assign(static_cast<size_t>(out.width) * out.height, 0);
  if (!png_image_finish_read(&png, nullptr, out.pixels.data(), 0, nullptr)) {
    png_image_free(&png);
    return false;
  }
  return true;
}

bool ReadBmp(const std::string& path, Image& out) {
  SDL_Surface* loaded = SDL_LoadBMP(path.c_str());
  if (!loaded) return false;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(loaded);
  if (!argb) return false;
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
  }
  SDL_FreeSurface(argb);
  return ok;
}

// Chooses the decoder by the file's first bytes, not by its name.
bool ReadImageFile(const std::string& path, Image& out) {
  unsigned char magic[8] = {};
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  const size_t got = std::fread(magic, 1, sizeof magic, f);
  std::fclose(f);
  bool ok = false;
  if (got == 8 && png_sig_cmp(magic, 0, 8) == 0)
    ok = ReadPng(path, out);
  else if (got >= 2 && magic[0] == 'B' && magic[1] == 'M')
    ok = ReadBmp(path, out);
  return ok;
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
  NoteInputArrivals();  // loads take a while: what comes meanwhile is dated by them
  int handle = -1;
  Image image;
  if (path && ReadImageFile(MapPath(path), image)) handle = AddImage(std::move(image));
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
  NoteInputArrivals();  // loads take a while: what comes meanwhile is dated by them
  (void)down;  // cells are placed by `across` alone
  int result = -1;
  Image sheet;
  if (path && handles && total > 0 && across > 0 && cellWidth > 0 && cellHeight > 0 &&
      ReadImageFile(MapPath(path), sheet)) {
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
        break;
      }
      handles[n] = handle;
    }
  }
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
