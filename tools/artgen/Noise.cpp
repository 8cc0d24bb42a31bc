/*
 * Deterministic tiling gradient noise, built from integer hashes. TileNoise scales a point into
 * lattice cells and wraps the lattice indices modulo `cells`, so a point moved by `tile` lands on
 * the same hashed gradients. TileFbm stacks such layers with doubled cells and a per-octave seed.
 */
#include "tools/artgen/Noise.h"

#include <cmath>

#include "tools/artgen/Vec.h"

double HashUnit(uint32_t a, uint32_t b, uint32_t seed) {
  // The top 24 bits of the hash times 2^-24, so the largest value is just under 1.
  return (HashInts(a, b, seed) >> 8) * (1.0 / 16777216.0);
}

namespace {

// Plain % keeps the sign of i, so Wrap(-1, 8) gives 7 rather than -1. This is what makes the noise
// repeat on the negative side too.
int Wrap(int i, int n) { return ((i % n) + n) % n; }

// One of 16 evenly spread unit gradients, dotted with the offset from its lattice point.
double GradientDot(int ix, int iy, int cells, uint32_t seed, double dx, double dy) {
  // The low four bits pick one of 16 directions, 22.5 degrees apart.
  uint32_t h = HashInts(uint32_t(Wrap(ix, cells)), uint32_t(Wrap(iy, cells)), seed) & 15U;
  double angle = h * (2 * Pi / 16);
  return std::cos(angle) * dx + std::sin(angle) * dy;
}

// Quintic fade with zero first and second slope at 0 and 1, so adjacent cells join smoothly.
double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

}  // namespace

double TileNoise(double x, double y, double tile, int cells, uint32_t seed) {
  double fx = x * cells / tile;
  double fy = y * cells / tile;
  int ix = int(std::floor(fx));
  int iy = int(std::floor(fy));
  double dx = fx - ix;
  double dy = fy - iy;
  double n00 = GradientDot(ix, iy, cells, seed, dx, dy);
  double n10 = GradientDot(ix + 1, iy, cells, seed, dx - 1, dy);
  double n01 = GradientDot(ix, iy + 1, cells, seed, dx, dy - 1);
  double n11 = GradientDot(ix + 1, iy + 1, cells, seed, dx - 1, dy - 1);
  double u = Fade(dx);
  double v = Fade(dy);
  return 1.4 * Mix(Mix(n00, n10, u), Mix(n01, n11, u), v);
}

double TileFbm(double x, double y, double tile, int cells, int octaves, double gain,
               uint32_t seed) {
  double sum = 0;
  double weight = 1;
  double total = 0;
  for (int i = 0; i < octaves; ++i) {
    // Shifting doubles the cells while keeping the same `tile`, so every octave still repeats over
    // it. Adding 101 per octave keeps the layers' gradients unrelated.
    sum += weight * TileNoise(x, y, tile, cells << i, seed + 101U * uint32_t(i));
    total += weight;
    weight *= gain;
  }
  // Dividing by the summed weights keeps the result in about the range of one layer. For example,
  // with gain 0.5 and 3 octaves the weights 1, 0.5 and 0.25 add to 1.75.
  return sum / total;
}
