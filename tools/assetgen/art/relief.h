// Pictures built as a height field: parts are raised shapes with a material, and one light from
// the top left shades, highlights and shadows all of them the same way. Drawn supersampled and
// filtered down, with a dark outline round the whole.
#pragma once

#include <functional>
#include <vector>

#include "canvas.h"
#include "raster.h"

namespace art {

struct Material {
  Col color;
  float shine = 0.25f;  // strength of the highlight
  float gloss = 18;     // sharpness of the highlight
  float grain = 0.0f;   // how much fine noise varies the colour
};

enum class Profile { Flat, Bevel, Dome, Pillow };

struct Lighting {
  float lx = -0.55f, ly = -0.65f, lz = 0.85f;  // towards the light: up and to the left
  float ambient = 0.42f;
  float shadow = 0.5f;          // light left in cast shadows
  Col outline = {0.05f, 0.045f, 0.08f};
  float outlineWidth = 1.0f;    // in output pixels; 0 for none
  float dropX = 0, dropY = 0;   // a shadow thrown on the ground, for objects standing on it
  float dropAlpha = 0;
};

class Relief {
 public:
  Relief(int w, int h, int ss = 4);

  // A raised part: inside the shape the surface takes the material and the height
  // base + rise x profile(distance from the shape's edge / bevel).
  void Part(const Shape& s, const Material& m, float base, float rise, float bevel,
            Profile p = Profile::Bevel);
  // Recolours the surface already there (markings, stripes); colour may vary by position.
  void Paint(const Shape& s, Col c, float alpha = 1.0f);
  void PaintFn(const Shape& s, const std::function<Col(float, float)>& col, float alpha = 1.0f);
  // Cuts a groove of the given depth into the surface (panel lines, vents).
  void Groove(const Shape& s, float depth);
  // A light source: drawn at full brightness, not shaded.
  void Emit(const Shape& s, Col c);
  // Raises or lowers the heights under a shape by a function of position (dents, ripples).
  void Bump(const Shape& s, const std::function<float(float, float)>& dh);

  Canvas Render(const Lighting& light = {}) const;

  int Width() const { return w_; }
  int Height() const { return h_; }

 private:
  struct Sample {
    Col albedo;
    float height = 0;
    float shine = 0, gloss = 1;
    bool in = false;
    bool emit = false;
  };
  template <typename Fn>
  void ForInside(const Shape& s, Fn fn);
  std::vector<uint8_t> MaskOf(const Shape& s) const;

  int w_, h_, ss_, W_, H_;
  std::vector<Sample> px_;
  uint32_t grainSeed_ = 7;
};

// Adds a soft round glow (light, not paint) centred at (cx, cy).
void GlowDisc(Canvas& img, float cx, float cy, float radius, Col col, float strength);

}  // namespace art
