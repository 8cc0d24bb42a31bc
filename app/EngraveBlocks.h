#pragma once
// The hammer's walk over a sentence's cover, in blocks of 13 by 13 pixels given by their
// centres in cover coordinates: column by column, top to bottom. A block is finished when
// none of its cover pixels is white.

#include <cstdint>

class TBitmap;

inline constexpr int32_t kBlockHalf = 6;     // a block spans centre - 6 to centre + 6
inline constexpr int32_t kBlockStep = 13;    // between block centres, across and down
inline constexpr int32_t kFirstBlockX = 6;   // where each line starts
inline constexpr int32_t kFirstBlockY = 6;
inline constexpr int32_t kColumnStartY = 2;  // where each further column starts

// True when no cover pixel of the block centred at DX, DY is white; pixels outside the cover
// do not count.
bool IsBlockEngraved(const TBitmap& Cover, int32_t DX, int32_t DY);

// Turns every cover pixel of the block centred at CX, CY black; pixels outside are left.
void StrikeBlock(TBitmap& Cover, int32_t CX, int32_t CY);

// From the block centred at DX, DY (tested first), the next block that still holds white
// cover pixels: down the column while the block's top row lies inside the cover, then the
// next column at centre Y 2 while its centre lies inside. True with DX, DY at that block;
// false when the line is finished.
bool FindBlockToEngrave(const TBitmap& Cover, int32_t& DX, int32_t& DY);
