#pragma once
// A decoder of MS Video 1 ("CRAM"), the codec of the discs' intro clips: 4x4 blocks, bottom
// row first, each one colour, two colours, or two colours per quarter, and runs of blocks kept
// from the frame before. Both of its forms: 16-bit (RGB555 colours) and 8-bit (palette
// indices). The player's media back end hands it to GStreamer as a decoder element, so a disc
// plays its clip without a general codec library.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class MsVideo1Decoder {
public:
    // depth is 16 or 8; width and height are the picture's, in pixels.
    MsVideo1Decoder(int width, int height, int depth);

    // Decodes one frame onto the picture of the frame before (a key frame codes every block).
    // Returns false for data that ends inside a block; the blocks decoded so far stay.
    bool decode(const uint8_t *data, size_t size);

    // The picture, top row first: RGB555 values (16-bit) or palette indices (8-bit).
    const std::vector<uint16_t> &pixels() const { return m_pixels; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int depth() const { return m_depth; }

private:
    void fill(int blockX, int blockY, const uint16_t *colours, uint16_t flags, bool eight);
    int m_width;
    int m_height;
    int m_depth;
    std::vector<uint16_t> m_pixels;
};

} // namespace platform
