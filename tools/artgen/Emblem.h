#pragma once
// The company's medallion: a gold coin with a red enamel face and a blue enamel back, both
// bearing the raised T-H monogram, rendered in 3D by ray marching.

#include "tools/artgen/EmblemRelief.h"
#include "tools/artgen/Image.h"

struct TEmblemView {
  int Width = 0;
  int Height = 0;
  double CentreX = 0;  // pixel coordinates of the coin's centre
  double CentreY = 0;
  double Radius = 0;  // in pixels
  double Turn = 0;    // about the vertical axis, radians; 0 shows the red face
  TVec3 EdgeTone;     // linear tone the outline is smoothed against
};

class TEmblem {
 public:
  TEmblem();
  TArtImage Render(const TEmblemView& view) const;

 private:
  TEmblemRelief Relief_;
};
