// Pictures for the end-to-end Open tests: writes an OS/2 1.x bitmap whose every pel has a colour
// computed from its place and a seed, and finds that picture, stretched by an integer factor, pel for
// pel in a screenshot (binary PPM).
//   picture_tool write FILE SEED CX CY
//   picture_tool origin SHOT.ppm SEED          prints "X Y" of the first pel with the top-left colour
//   picture_tool find SHOT.ppm SEED CX CY SCALE prints "X Y" where the stretched picture is
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/bitmap_file.h"

namespace {

uint32_t Colour(int seed, int x, int y)
{
    uint32_t r = (x * 3 + seed * 50) & 0xff, g = (y * 4 + seed * 30) & 0xff, b = (x * y + seed * 70) & 0xff;
    return r << 16 | g << 8 | b;
}

struct Shot {
    int cx = 0, cy = 0;
    std::vector<uint32_t> pels;
    uint32_t at(int x, int y) const { return pels[static_cast<size_t>(y) * cx + x]; }
};

bool ReadPpm(const char* path, Shot& shot)
{
    std::ifstream in(path, std::ios::binary);
    std::string magic;
    int max = 0;
    in >> magic >> shot.cx >> shot.cy >> max;
    in.get();
    if (!in || magic != "P6" || max != 255 || shot.cx <= 0 || shot.cy <= 0) return false;
    std::vector<unsigned char> bytes(static_cast<size_t>(shot.cx) * shot.cy * 3);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!in) return false;
    shot.pels.resize(bytes.size() / 3);
    for (size_t i = 0; i < shot.pels.size(); i++)
        shot.pels[i] = uint32_t(bytes[3 * i]) << 16 | uint32_t(bytes[3 * i + 1]) << 8 | bytes[3 * i + 2];
    return true;
}

bool MatchesAt(const Shot& shot, int seed, int cx, int cy, int scale, int ox, int oy)
{
    if (ox + cx * scale > shot.cx || oy + cy * scale > shot.cy) return false;
    for (int y = 0; y < cy * scale; y++)
        for (int x = 0; x < cx * scale; x++)
            if (shot.at(ox + x, oy + y) != Colour(seed, x / scale, y / scale)) return false;
    return true;
}

int Usage()
{
    std::cerr
        << "usage: picture_tool write FILE SEED CX CY | origin SHOT SEED | find SHOT SEED CX CY SCALE\n";
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 4) return Usage();
    std::string command = argv[1];
    int seed = std::atoi(argv[3]);
    if (command == "write" && argc == 6) {
        int cx = std::atoi(argv[4]), cy = std::atoi(argv[5]);
        std::string bytes = lx::test::Os2Bitmap24(static_cast<uint16_t>(cx), static_cast<uint16_t>(cy),
                                                  [seed](int x, int y) { return Colour(seed, x, y); });
        std::ofstream(argv[2], std::ios::binary)
            .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return 0;
    }
    Shot shot;
    if ((command == "origin" || command == "find") && !ReadPpm(argv[2], shot)) {
        std::cerr << "picture_tool: cannot read " << argv[2] << "\n";
        return 2;
    }
    if (command == "origin" && argc == 4) {
        for (int y = 0; y < shot.cy; y++)
            for (int x = 0; x < shot.cx; x++)
                if (shot.at(x, y) == Colour(seed, 0, 0)) {
                    std::cout << x << " " << y << "\n";
                    return 0;
                }
        return 1;
    }
    if (command == "find" && argc == 7) {
        int cx = std::atoi(argv[4]), cy = std::atoi(argv[5]), scale = std::atoi(argv[6]);
        for (int y = 0; y < shot.cy; y++)
            for (int x = 0; x < shot.cx; x++)
                if (shot.at(x, y) == Colour(seed, 0, 0) && MatchesAt(shot, seed, cx, cy, scale, x, y)) {
                    std::cout << x << " " << y << "\n";
                    return 0;
                }
        return 1;
    }
    return Usage();
}
