#pragma once
// Integer-hashed gradient noise that repeats exactly over a tile, so textures built from it
// tile without seams. Deterministic: no library random generator is involved.

#include <cstdint>

#include "platform/core/IntegerHash.h"

// A value in [0, 1) for a lattice point.
double HashUnit(uint32_t a, uint32_t b, uint32_t seed);

// Gradient noise of about [-1, 1] at (x, y) in tile coordinates [0, tile), with `cells`
// lattice cells across the tile; repeats every `tile` in both directions.
double TileNoise(double x, double y, double tile, int cells, uint32_t seed);

// Sum of `octaves` layers of TileNoise, each with twice the cells and `gain` times the weight
// of the one before; normalised to about [-1, 1].
double TileFbm(double x, double y, double tile, int cells, int octaves, double gain, uint32_t seed);
