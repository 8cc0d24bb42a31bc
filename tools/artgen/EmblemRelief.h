#pragma once
// The raised design on the faces of the company medallion: a bevelled rim, a thin inner ring
// and the interlaced T-H monogram, as a height field over the unit disc.

#include <vector>

class TEmblemRelief {
 public:
  // Samples the design on a Size x Size grid over [-1, 1] x [-1, 1].
  explicit TEmblemRelief(int size);

  // Height above the face plane, in disc radii, at (x, y) with y up.
  double Height(double x, double y) const;
  // Surface slope (dh/dx, dh/dy) at (x, y).
  void Slope(double x, double y, double& dx, double& dy) const;
  // 1 on the gilded parts (rim, ring, letters), 0 on the enamel field, soft in between.
  double Gilt(double x, double y) const;
  // Brightness of the enamel: darker in the corners next to raised parts, with the pattern
  // of the metal showing through.
  double EnamelTone(double x, double y) const;

  static constexpr double MaxHeight = 0.11;

 private:
  int Size_;
  std::vector<double> Height_;
  std::vector<double> SlopeX_;
  std::vector<double> SlopeY_;
  std::vector<double> Gilt_;
  std::vector<double> EnamelTone_;

  double Sample(const std::vector<double>& grid, double x, double y) const;
};
