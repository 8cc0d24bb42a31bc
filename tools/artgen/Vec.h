/*
 * Provides a three-component double vector with component-wise arithmetic, dot product, length,
 * normalising, reflecting and mixing. Alongside it are scalar clamp, smooth-step and mix helpers
 * and the sRGB/linear conversions used for colours.
 */
#pragma once
// Small vector arithmetic for the renderers.

#include <algorithm>
#include <cmath>

struct TVec3 {
  double X = 0;
  double Y = 0;
  double Z = 0;
};

inline TVec3 operator+(TVec3 a, TVec3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
inline TVec3 operator-(TVec3 a, TVec3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
inline TVec3 operator*(TVec3 a, double s) { return {a.X * s, a.Y * s, a.Z * s}; }
inline TVec3 operator*(double s, TVec3 a) { return a * s; }
// Component-wise product, not a dot product; with colours it tints one by another.
inline TVec3 operator*(TVec3 a, TVec3 b) { return {a.X * b.X, a.Y * b.Y, a.Z * b.Z}; }
inline TVec3& operator+=(TVec3& a, TVec3 b) { return a = a + b; }
inline double Dot(TVec3 a, TVec3 b) { return a.X * b.X + a.Y * b.Y + a.Z * b.Z; }
inline double Length(TVec3 a) { return std::sqrt(Dot(a, a)); }
inline TVec3 Normalize(TVec3 a) {
  double len = Length(a);
  // A zero vector comes back unchanged rather than being divided by zero.
  return len > 0 ? a * (1.0 / len) : a;
}
inline TVec3 Reflect(TVec3 incoming, TVec3 normal) {
  // Mirrors incoming about the plane whose normal is given; the result is only a mirror image when
  // the normal has unit length.
  return incoming - normal * (2.0 * Dot(incoming, normal));
}
inline TVec3 Mix(TVec3 a, TVec3 b, double t) { return a + (b - a) * t; }

inline double Clamp01(double v) { return std::clamp(v, 0.0, 1.0); }
inline double SmoothStep(double edge0, double edge1, double x) {
  // Gives 0 at or below edge0, 1 at or above edge1, and a cubic ease in between; SmoothStep(0, 1,
  // 0.5) is 0.5.
  double t = Clamp01((x - edge0) / (edge1 - edge0));
  return t * t * (3 - 2 * t);
}
inline double Mix(double a, double b, double t) { return a + (b - a) * t; }

constexpr double Pi = 3.14159265358979323846;

// Colours are rendered in linear light and written in sRGB.
inline double SrgbToLinear(double c) {
  c /= 255.0;
  // Takes a channel in 0 to 255; 255 gives 1.0, and 128 gives about 0.216.
  return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}
inline double LinearToSrgb(double c) {
  // Clamping keeps the result within 0 to 255; the result is not rounded.
  c = Clamp01(c);
  double s = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1 / 2.4) - 0.055;
  return s * 255.0;
}
inline TVec3 LinearFromSrgb(double r, double g, double b) {
  return {SrgbToLinear(r), SrgbToLinear(g), SrgbToLinear(b)};
}
