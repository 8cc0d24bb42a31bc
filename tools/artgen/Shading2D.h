#pragma once
// Flat shapes shaded as if they were round or faceted: the drawing helpers of the hammer, the
// chisel and the stone chips. Coordinates are pixels, x right and y down; z points at the
// viewer.

#include <algorithm>
#include <cmath>
#include <optional>

#include "tools/artgen/Vec.h"

struct TP2 {
  double X = 0;
  double Y = 0;
};
inline TP2 operator+(TP2 a, TP2 b) { return {a.X + b.X, a.Y + b.Y}; }
inline TP2 operator-(TP2 a, TP2 b) { return {a.X - b.X, a.Y - b.Y}; }
inline TP2 operator*(TP2 a, double s) { return {a.X * s, a.Y * s}; }
inline double Dot(TP2 a, TP2 b) { return a.X * b.X + a.Y * b.Y; }
inline TP2 Direction(double degrees) {
  double r = degrees * Pi / 180;
  return {std::cos(r), std::sin(r)};
}
inline TP2 Perpendicular(TP2 d) { return {-d.Y, d.X}; }

// Screen axes: x right, y down, z towards the viewer. Light from the upper left, as on the
// carved letters and the medallion.
inline const TVec3 Light = Normalize({-0.55, -0.65, 0.55});

inline TVec3 Lit(TVec3 base, TVec3 n, double ambient, double shininess, double gloss) {
  n = Normalize(n);
  double diffuse = std::max(0.0, Dot(n, Light));
  TVec3 half = Normalize(Light + TVec3{0, 0, 1});
  double specular = std::pow(std::max(0.0, Dot(n, half)), shininess);
  return base * (ambient + (1 - ambient) * diffuse) + TVec3{1, 1, 1} * (gloss * specular);
}

// Normal of a round bar whose axis lies in the picture plane, at `across` in [-1, 1].
inline TVec3 BarNormal(TP2 side, double across) {
  across = std::clamp(across, -1.0, 1.0);
  double out = std::sqrt(1 - across * across);
  return {side.X * across, side.Y * across, out};
}

// Darkens a thin band along the outline of each part so the parts read against the light
// stone and against each other.
inline double Outline(double distanceInside) {
  return 0.45 + 0.55 * SmoothStep(0.0, 1.0, distanceInside);
}
