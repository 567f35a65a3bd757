// Writes the sample pictures of samples/: one OS/2 1.x bitmap of each depth (1, 4, 8 and 24 bits)
// and one in the short-header layout, whose info header has no length field.
//
//   make_samples DIRECTORY
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

struct Colour {
    uint8_t red, green, blue;
};

// A picture: its palette (empty for 24 bits) and a pel function giving a palette index or, for
// 24 bits, the colour itself. x from the left, y from the top.
struct Sample {
    const char* name;
    int width, height, bits;
    // Leaves out the 4-byte length field, so the palette starts at byte 22 instead of 26.
    bool short_header;
    std::vector<Colour> palette;
    std::function<uint32_t(int x, int y)> index;  // for 1, 4 and 8 bits
    std::function<Colour(int x, int y)> colour;   // for 24 bits
};

// Low byte first, whatever the byte order of the host; bits above the sixteenth are dropped.
void put16(std::vector<uint8_t>& b, uint32_t v)
{
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
void put32(std::vector<uint8_t>& b, uint32_t v)
{
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}

// Works out the sizes first, because the file size and the pel offset stand ahead of the data they
// describe. For rings1.bmp (61 x 45, 1 bit) the palette ends at 26 + 6 = 32 and the file at 32 +
// 45 * 8 = 392.
std::vector<uint8_t> encode(const Sample& s)
{
    // Rows are padded to whole 32-bit units: 61 pels of 1 bit give (61 + 31) / 32 = 2 units, so 8
    // bytes.
    size_t row_bytes = (static_cast<size_t>(s.width) * s.bits + 31) / 32 * 4;
    size_t colours = s.bits == 24 ? 0 : size_t{1} << s.bits;
    uint32_t header = s.short_header ? 10 + 12 : 14 + 12;
    uint32_t off_bits = header + static_cast<uint32_t>(colours * 3);
    uint32_t file_size = off_bits + static_cast<uint32_t>(row_bytes * s.height);

    std::vector<uint8_t> b;
    b.push_back('B');
    b.push_back('M');
    put32(b, file_size);
    put16(b, 0);  // hot spot
    put16(b, 0);
    put32(b, off_bits);
    if (!s.short_header) put32(b, 12);  // cbFix
    put16(b, s.width);
    put16(b, s.height);
    put16(b, 1);
    put16(b, s.bits);
    for (size_t i = 0; i < colours; ++i) {
        // The table must have its full length, since off_bits counts on it: missing entries become
        // black and surplus ones are ignored.
        Colour c = i < s.palette.size() ? s.palette[i] : Colour{0, 0, 0};
        b.push_back(c.blue);
        b.push_back(c.green);
        b.push_back(c.red);
    }
    for (int row = s.height - 1; row >= 0; --row) {  // bottom row first
        // Starts at zero because packed pels are ORed in and the padding bytes are not written
        // again.
        std::vector<uint8_t> bytes(row_bytes, 0);
        for (int x = 0; x < s.width; ++x) {
            if (s.bits == 24) {
                Colour c = s.colour(x, row);
                bytes[x * 3] = c.blue;
                bytes[x * 3 + 1] = c.green;
                bytes[x * 3 + 2] = c.red;
                continue;
            }
            // Without the mask an index too large for the depth would spill into the bits of
            // neighbouring pels.
            uint32_t v = s.index(x, row) & ((1u << s.bits) - 1);
            size_t bit = static_cast<size_t>(x) * s.bits;
            // The leftmost pel takes the highest bits. At 4 bits, x = 0 shifts by 4 and x = 1 by
            // 0; at 1 bit, x = 10 lands in byte 1, shifted by 8 - 1 - 2 = 5.
            bytes[bit / 8] |= static_cast<uint8_t>(v << (8 - s.bits - bit % 8));
        }
        b.insert(b.end(), bytes.begin(), bytes.end());
    }
    return b;
}

double distance(int x, int y, double cx, double cy)
{
    return std::hypot(x - cx, y - cy);
}

// Limits the value before the cast, which would otherwise wrap it: 256 would become 0. In range it
// rounds, so 127.6 gives 128.
uint8_t clamp(double v)
{
    return static_cast<uint8_t>(v < 0 ? 0 : v > 255 ? 255 : std::lround(v));
}

std::vector<Sample> samples()
{
    std::vector<Sample> list;

    // 1 bit: concentric rings in navy and cream.
    list.push_back({"rings1.bmp",
                    61,
                    45,
                    1,
                    false,
                    {{16, 24, 80}, {250, 240, 210}},
                    [](int x, int y) { return static_cast<uint32_t>(distance(x, y, 30, 22) / 4) % 2; },
                    {}});

    // 4 bits: sixteen vertical colour bars over a grey ramp.
    std::vector<Colour> sixteen = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                   {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                   {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                   {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    list.push_back({"bars4.bmp",
                    96,
                    64,
                    4,
                    false,
                    sixteen,
                    [](int x, int y) {
                        // The lowest 16 rows hold four blocks of 24 pels, their palette indices
                        // ordered from black to white.
                        if (y >= 48) {
                            const uint32_t greys[4] = {0, 8, 7, 15};
                            return greys[x * 4 / 96];
                        }
                        return static_cast<uint32_t>(x / 6);
                    },
                    {}});

    // 8 bits: a plasma of interfering waves through a 256-colour wheel.
    std::vector<Colour> wheel;
    // The channels follow the same sine a third of a turn apart; 128 plus or minus 127 stays
    // within 1 to 255.
    for (int i = 0; i < 256; ++i) {
        double a = i * 2 * M_PI / 256;
        wheel.push_back({clamp(128 + 127 * std::sin(a)), clamp(128 + 127 * std::sin(a + 2.094)),
                         clamp(128 + 127 * std::sin(a + 4.189))});
    }
    list.push_back({"plasma8.bmp",
                    128,
                    96,
                    8,
                    false,
                    wheel,
                    [](int x, int y) {
                        double v = std::sin(x / 9.0) + std::sin(y / 7.0) + std::sin((x + y) / 13.0) +
                                   std::sin(distance(x, y, 64, 48) / 6.0);
                        // Four sines sum to between -4 and 4, so the scaled value runs from 0 to
                        // 256; the mask turns 256 into 0, the neighbour of 255 on the wheel.
                        return static_cast<uint32_t>((v + 4) * 32) & 0xFF;
                    },
                    {}});

    // 24 bits: a sunset, a sun sinking into the sea.
    auto sunset = [](int x, int y) {
        // w and h must match the size listed with sunset24.bmp below, or the sea's gradient no
        // longer ends at the bottom edge.
        const int w = 160, h = 120, horizon = 78;
        // The centre lies 6 rows above the horizon and the radius is 22, so the test on y cuts off
        // the lower part of the disc.
        if (distance(x, y, w * 0.62, horizon - 6) < 22 && y < horizon) return Colour{255, 236, 120};
        if (y < horizon) {
            double t = static_cast<double>(y) / horizon;
            return Colour{clamp(60 + 195 * t), clamp(40 + 110 * t), clamp(120 - 60 * t)};
        }
        double t = static_cast<double>(y - horizon) / (h - horizon);
        // The band under the sun narrows from 18 pels on either side at the horizon to about 9 at
        // the bottom. x / 3 makes dashes of 3 pels, one in five lit, moving by one dash from row
        // to row.
        bool glitter = std::abs(x - w * 0.62) < 18 * (1 - t * 0.5) && (y + x / 3) % 5 == 0;
        if (glitter) return Colour{255, 200, 110};
        return Colour{clamp(30 - 20 * t), clamp(50 + 30 * t), clamp(110 + 40 * t)};
    };
    // The index function stays empty: encode calls only the colour function at 24 bits.
    list.push_back({"sunset24.bmp", 160, 120, 24, false, {}, {}, sunset});

    // Short header, 8 bits: a chessboard of two greys with a diagonal gradient.
    std::vector<Colour> greys;
    for (int i = 0; i < 256; ++i)
        greys.push_back({static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i)});
    list.push_back({"shorthdr.bmp",
                    80,
                    80,
                    8,
                    true,
                    greys,
                    [](int x, int y) {
                        bool dark = ((x / 10) + (y / 10)) % 2 == 0;
                        // x + y reaches 158 and adds at most 59, so dark squares span 40 to 99 and
                        // light ones 150 to 209.
                        return static_cast<uint32_t>((dark ? 40 : 150) + (x + y) * 60 / 160);
                    },
                    {}});
    return list;
}

}  // namespace

int main(int argc, char* argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_samples DIRECTORY\n");
        return 2;
    }
    // The directory must already exist, as opening a file does not create it. The first failure
    // ends the run and leaves the earlier files in place.
    for (const Sample& s : samples()) {
        std::vector<uint8_t> bytes = encode(s);
        std::string path = std::string(argv[1]) + "/" + s.name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Flushing here brings out errors that would otherwise be lost in the destructor; a failed
        // open shows up here too.
        if (!out.flush()) {
            std::fprintf(stderr, "make_samples: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
