/*
 * Builds pictures as a supersampled height field, where each sample holds albedo, height,
 * highlight settings and whether it is covered or emits. Part stamps a material and a height
 * profile over a shape from the distance to its edge. Paint, PaintFn, Groove and Bump change only
 * covered samples, while Emit covers samples itself, and a later Part overwrites earlier ones.
 * Render shades with slope normals and cast shadows, adds an outline and a drop shadow, and
 * averages each ss by ss block into one output pixel.
 */
#include "relief.h"

#include <algorithm>
#include <cmath>

namespace art {

// The samples form a grid of w*ss by h*ss. Samples start uncovered, so Render writes no output
// pixel for an untouched relief.
Relief::Relief(int w, int h, int ss) : w_(w), h_(h), ss_(ss), W_(w * ss), H_(h * ss), px_(static_cast<size_t>(W_) * H_) {}

template <typename Fn>
void Relief::ForInside(const Shape& s, Fn fn) {
  // Tests the shape at each sample centre in output-pixel units. With ss 4, sample X 5 sits at x
  // 1.375.
  for (int Y = 0; Y < H_; ++Y)
    for (int X = 0; X < W_; ++X) {
      float x = (X + 0.5f) / ss_, y = (Y + 0.5f) / ss_;
      if (s(x, y)) fn(px_[static_cast<size_t>(Y) * W_ + X], x, y, static_cast<size_t>(Y) * W_ + X);
    }
}

std::vector<uint8_t> Relief::MaskOf(const Shape& s) const {
  std::vector<uint8_t> m(static_cast<size_t>(W_) * H_, 0);
  for (int Y = 0; Y < H_; ++Y)
    for (int X = 0; X < W_; ++X) m[static_cast<size_t>(Y) * W_ + X] = s((X + 0.5f) / ss_, (Y + 0.5f) / ss_) ? 1 : 0;
  return m;
}

void Relief::Part(const Shape& s, const Material& m, float base, float rise, float bevel, Profile p) {
  std::vector<uint8_t> mask = MaskOf(s);
  // Distance in samples to the nearest sample outside the shape. The picture edge counts as
  // outside, so shapes cut by the edge bevel there too.
  std::vector<float> dist = DistanceInside(mask, W_, H_);
  // A new seed for each part keeps the grain of two parts from lining up.
  ++grainSeed_;
  for (size_t i = 0; i < mask.size(); ++i) {
    if (!mask[i]) continue;
    float d = dist[i] / ss_;
    // t runs from 0 at the edge to 1 at bevel output pixels in. With bevel 0 the whole part sits
    // at full rise.
    float t = bevel > 0 ? std::min(1.0f, d / bevel) : 1.0f;
    float prof = 1;
    switch (p) {
      case Profile::Flat: prof = 1; break;
      case Profile::Bevel: prof = t; break;
      // Dome is a quarter circle in t, steep at the edge; Pillow is smoothstep, flat at both ends.
      // At t = 0.5, Dome gives 0.87 and Pillow gives 0.5.
      case Profile::Dome: prof = std::sqrt(std::max(0.0f, 1 - (1 - t) * (1 - t))); break;
      case Profile::Pillow: prof = t * t * (3 - 2 * t); break;
    }
    Sample& sm = px_[i];
    Col c = m.color;
    if (m.grain > 0) {
      // Grain is hashed per output pixel, so each pixel's block shares one value. Grain 0.1 varies
      // brightness by at most 5% either way.
      int X = static_cast<int>(i % W_) / ss_, Y = static_cast<int>(i / W_) / ss_;
      float n = Hash2(X, Y, grainSeed_) - 0.5f;
      c = Scale(c, 1 + m.grain * n);
    }
    sm.albedo = c;
    sm.height = base + rise * prof;
    sm.shine = m.shine;
    sm.gloss = m.gloss;
    sm.in = true;
    // A Part laid over an emitting area turns it back into a shaded surface.
    sm.emit = false;
  }
}

void Relief::Paint(const Shape& s, Col c, float alpha) {
  ForInside(s, [&](Sample& sm, float, float, size_t) {
    // Only covered samples are recoloured, so paint never extends the silhouette.
    if (sm.in) sm.albedo = Mix(sm.albedo, c, alpha);
  });
}

void Relief::PaintFn(const Shape& s, const std::function<Col(float, float)>& col, float alpha) {
  ForInside(s, [&](Sample& sm, float x, float y, size_t) {
    if (sm.in) sm.albedo = Mix(sm.albedo, col(x, y), alpha);
  });
}

void Relief::Groove(const Shape& s, float depth) {
  ForInside(s, [&](Sample& sm, float, float, size_t) {
    if (sm.in) {
      sm.height -= depth;
      // Darkening the groove floor by 20% keeps the line visible even where the shading barely
      // changes.
      sm.albedo = Scale(sm.albedo, 0.8f);
    }
  });
}

void Relief::Emit(const Shape& s, Col c) {
  ForInside(s, [&](Sample& sm, float, float, size_t) {
    // Unlike the other edits, Emit covers samples with no part, so a light can reach past the
    // silhouette. Its height stays what was there.
    sm.albedo = c;
    sm.emit = true;
    sm.in = true;
  });
}

void Relief::Bump(const Shape& s, const std::function<float(float, float)>& dh) {
  ForInside(s, [&](Sample& sm, float x, float y, size_t) {
    if (sm.in) sm.height += dh(x, y);
  });
}

Canvas Relief::Render(const Lighting& li) const {
  // Dividing shade by flat, the brightness of a level unshadowed surface, keeps level areas at
  // exactly their albedo.
  const float ll = std::sqrt(li.lx * li.lx + li.ly * li.ly + li.lz * li.lz);
  const float Lx = li.lx / ll, Ly = li.ly / ll, Lz = li.lz / ll;
  const float Hx = Lx, Hy = Ly, Hz0 = Lz + 1;  // half vector with the viewer straight above
  const float hl = std::sqrt(Hx * Hx + Hy * Hy + Hz0 * Hz0);
  const float diffuse = 1 - li.ambient;
  const float flat = li.ambient + diffuse * Lz;
  // Uncovered samples and those beyond the edge read as height 0, so slopes fall away at the
  // silhouette.
  auto height = [&](int X, int Y) {
    X = std::clamp(X, 0, W_ - 1);
    Y = std::clamp(Y, 0, H_ - 1);
    const Sample& s = px_[static_cast<size_t>(Y) * W_ + X];
    return s.in ? s.height : 0.0f;
  };
  // Direction of the light across the picture, in samples, for the cast shadows.
  const float pl = std::sqrt(Lx * Lx + Ly * Ly);
  const float sx = Lx / pl, sy = Ly / pl, rise = Lz / pl;  // height gained per pixel travelled

  std::vector<Col> lit(px_.size());
  for (int Y = 0; Y < H_; ++Y)
    for (int X = 0; X < W_; ++X) {
      const Sample& s = px_[static_cast<size_t>(Y) * W_ + X];
      if (!s.in) continue;
      if (s.emit) {
        lit[static_cast<size_t>(Y) * W_ + X] = s.albedo;
        continue;
      }
      // Central differences times ss/2 give the slope per output pixel, the unit that heights are
      // measured in.
      float gx = (height(X + 1, Y) - height(X - 1, Y)) * ss_ / 2;
      float gy = (height(X, Y + 1) - height(X, Y - 1)) * ss_ / 2;
      float nl = std::sqrt(gx * gx + gy * gy + 1);
      float nx = -gx / nl, ny = -gy / nl, nz = 1 / nl;
      float ndl = std::max(0.0f, nx * Lx + ny * Ly + nz * Lz);
      // Cast shadow: walk towards the light and see whether something stands above the ray.
      float inShadow = 1;
      // Checks every second sample out to 24 output pixels. A blocker must rise more than 0.3
      // above the climbing ray, so a surface does not shadow itself.
      for (int k = 2; k < 24 * ss_; k += 2) {
        float fx = X + sx * k, fy = Y + sy * k;
        int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
        if (ix < 0 || iy < 0 || ix >= W_ || iy >= H_) break;
        float need = s.height + rise * k / ss_;
        if (height(ix, iy) > need + 0.3f) {
          inShadow = li.shadow;
          break;
        }
      }
      float shade = (li.ambient + diffuse * ndl * inShadow) / flat;
      float ndh = std::max(0.0f, (nx * Hx + ny * Hy + nz * Hz0) / hl);
      float gleam = s.shine * std::pow(ndh, s.gloss) * inShadow;
      Col c = Scale(s.albedo, shade);
      c = Add(c, {gleam, gleam, gleam * 0.95f});
      lit[static_cast<size_t>(Y) * W_ + X] = c;
    }

  // Outline and drop shadow are judged on the samples, before filtering.
  std::vector<uint8_t> outside(px_.size());
  for (size_t i = 0; i < px_.size(); ++i) outside[i] = px_[i].in ? 0 : 1;
  // Distance from each uncovered sample to the nearest covered one, with samples beyond the
  // picture counted as uncovered so the border makes no outline.
  std::vector<float> away = DistanceInside(outside, W_, H_, true);

  Canvas out(w_, h_);
  const float n = static_cast<float>(ss_ * ss_);
  for (int y = 0; y < h_; ++y)
    for (int x = 0; x < w_; ++x) {
      Col sum;
      float cover = 0;
      for (int j = 0; j < ss_; ++j)
        for (int i = 0; i < ss_; ++i) {
          int X = x * ss_ + i, Y = y * ss_ + j;
          size_t k = static_cast<size_t>(Y) * W_ + X;
          Col c;
          float a = 0;
          if (px_[k].in) {
            c = lit[k];
            a = 1;
          } else if (li.outlineWidth > 0 && away[k] <= li.outlineWidth * ss_) {
            c = li.outline;
            a = 1;
          } else if (li.dropAlpha > 0) {
            // Shows where the sample shifted back by the drop offset is covered, so positive
            // offsets move the silhouette down and right. Covered samples and outline win over it.
            int sxp = X - static_cast<int>(li.dropX * ss_), syp = Y - static_cast<int>(li.dropY * ss_);
            if (sxp >= 0 && syp >= 0 && sxp < W_ && syp < H_ && px_[static_cast<size_t>(syp) * W_ + sxp].in) {
              c = {0.02f, 0.02f, 0.04f};
              a = li.dropAlpha;
            }
          }
          sum = Add(sum, Scale(c, a));
          cover += a;
        }
      // Colour is the alpha-weighted mean of the block, and alpha is the weight over ss². With ss
      // 4, 8 covered samples give alpha 0.5 at the full lit colour.
      if (cover > 0) {
        out.At(x, y) = Scale(sum, 1 / cover);
        out.Alpha(x, y) = cover / n;
      }
    }
  return out;
}

void GlowDisc(Canvas& img, float cx, float cy, float radius, Col col, float strength) {
  // Visits the disc's bounding square. The (1 - d)^2 falloff gives a quarter of strength halfway
  // out and nothing at the rim.
  int x0 = static_cast<int>(std::floor(cx - radius)), x1 = static_cast<int>(std::ceil(cx + radius));
  int y0 = static_cast<int>(std::floor(cy - radius)), y1 = static_cast<int>(std::ceil(cy + radius));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy) / radius;
      if (d >= 1) continue;
      float f = (1 - d) * (1 - d) * strength;
      img.Glow(x, y, col, f);
    }
}

}  // namespace art
