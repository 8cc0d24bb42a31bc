#pragma once
// Everything of the graphics layer in one include.

#include "platform/graphics/Bitmap.h"
#include "platform/graphics/Canvas.h"
#include "platform/graphics/GraphicsObjects.h"
#include "platform/graphics/PngFile.h"
#include "platform/graphics/RasterOps.h"
#include "platform/graphics/Text.h"
