#include "msvideo1.h"

namespace platform {

MsVideo1Decoder::MsVideo1Decoder(int width, int height, int depth)
    : m_width(width), m_height(height), m_depth(depth), m_pixels(size_t(width) * size_t(height), 0)
{
}

// Pixel i of a block lies i / 4 rows above its bottom row and i % 4 columns right of its left
// edge. In the eight-colour form each quarter has its own pair; a set flag picks the pair's
// first colour.
void MsVideo1Decoder::fill(int blockX, int blockY, const uint16_t *colours, uint16_t flags, bool eight)
{
    for (int i = 0; i < 16; ++i, flags >>= 1) {
        const int x = blockX * 4 + i % 4;
        const int y = blockY * 4 + 3 - i / 4;
        const int pair = eight ? ((i / 4) & 2) * 2 + ((i % 4) & 2) : 0;
        m_pixels[size_t(y) * size_t(m_width) + size_t(x)] = colours[pair + ((flags & 1) ^ 1)];
    }
}

bool MsVideo1Decoder::decode(const uint8_t *data, size_t size)
{
    const bool wide = m_depth == 16;
    const size_t colourBytes = wide ? 2 : 1;
    size_t at = 0;
    auto colour = [&] {
        const uint16_t c = wide ? uint16_t((data[at] | data[at + 1] << 8) & 0x7FFF) : data[at];
        at += colourBytes;
        return c;
    };
    int skip = 0;
    // The first block coded is the picture's bottom-left one; rows of blocks go upwards.
    for (int blockY = m_height / 4 - 1; blockY >= 0; --blockY) {
        for (int blockX = 0; blockX < m_width / 4; ++blockX) {
            if (skip > 0) {
                --skip;
                continue;
            }
            if (size - at < 2)
                return false;
            const uint8_t a = data[at], b = data[at + 1];
            at += 2;
            uint16_t colours[8];
            if ((b & 0xFC) == 0x84) { // this block and the next ones stay as they were
                skip = ((b - 0x84) << 8) + a - 1;
                continue;
            }
            const uint16_t flags = uint16_t(b << 8 | a);
            if (b < 0x80) {
                if (size - at < 2 * colourBytes)
                    return false;
                const bool marked = wide && (data[at + 1] & 0x80); // 16-bit: eight colours follow
                colours[0] = colour();
                colours[1] = colour();
                if (marked) {
                    if (size - at < 6 * colourBytes)
                        return false;
                    for (int k = 2; k < 8; ++k)
                        colours[k] = colour();
                }
                fill(blockX, blockY, colours, flags, marked);
            } else if (!wide && b >= 0x90) { // 8-bit: eight colours
                if (size - at < 8)
                    return false;
                for (int k = 0; k < 8; ++k)
                    colours[k] = colour();
                fill(blockX, blockY, colours, flags, true);
            } else { // one colour: the code itself
                colours[0] = colours[1] = wide ? uint16_t(flags & 0x7FFF) : a;
                fill(blockX, blockY, colours, 0, false);
            }
        }
    }
    return true;
}

} // namespace platform
