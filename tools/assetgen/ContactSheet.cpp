// olvendra-contactsheet: lays out every picture, disc frame, glyph and icon of an assets folder in one
// BMP, with the font and discs drawn over the boards as the game draws them, for looking at the art.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "app/platform/Assets.h"
#include "tools/assetgen/Writers.h"

namespace {

using olv::Bitmap;

bool ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !bytes.empty();
}

bool IsKey(const uint8_t* p) {
    return p[0] == 0 && p[1] == 0 && p[2] == 255;
}

// Copies the w x h rectangle at (sx, sy) of source to (x, y) of target, scale times larger; key
// pixels show backdrop (same position in target) when given, else they are copied as they are.
void Put(Bitmap& target, int32_t x, int32_t y, const Bitmap& source, int32_t sx, int32_t sy, int32_t w,
         int32_t h, int32_t scale = 1, const Bitmap* backdrop = nullptr) {
    for (int32_t j = 0; j < h * scale; ++j) {
        for (int32_t i = 0; i < w * scale; ++i) {
            const int32_t tx = x + i, ty = y + j;
            if (tx < 0 || ty < 0 || tx >= target.Width || ty >= target.Height) continue;
            const uint8_t* p = source.PixelAt(sx + i / scale, sy + j / scale);
            if (backdrop && IsKey(p)) p = backdrop->PixelAt(i, j);
            uint8_t* q = target.PixelAt(tx, ty);
            q[0] = p[0], q[1] = p[1], q[2] = p[2];
        }
    }
}

// The text in font 0 or 1, keyed against backdrop, into picture at (x, y).
void Text(Bitmap& picture, const Bitmap& font, const Bitmap& backdrop, int32_t x, int32_t y,
          const std::string& s, int32_t which) {
    for (size_t k = 0; k < s.size(); ++k) {
        const int32_t g = static_cast<uint8_t>(s[k] - 32);
        if (g >= 100) continue;
        Bitmap cell(8, 10);
        Put(cell, 0, 0, backdrop, x + 8 * static_cast<int32_t>(k), y, 8, 10);
        Put(cell, 0, 0, font, 8 * (g % 10), 10 * (g / 10) + 100 * which, 8, 10, 1, &cell);
        Put(picture, x + 8 * static_cast<int32_t>(k), y, cell, 0, 0, 8, 10);
    }
}

void Darken(Bitmap& b, int32_t x, int32_t y, int32_t w, int32_t h) {
    for (int32_t j = y; j < y + h; ++j)
        for (int32_t i = 3 * x; i < 3 * (x + w); ++i) {
            uint8_t& v = b.ScanLine(j)[i];
            v = v > 64 ? static_cast<uint8_t>(v - 64) : 0;
        }
}

// A board as a game shows it: coordinates, the four starting discs, counters and a message panel.
Bitmap Dress(const Bitmap& board, const Bitmap& stones, const Bitmap& font, bool message) {
    Bitmap out = board;
    for (int32_t i = 0; i < 8; ++i) {
        Text(out, font, board, 36 + 40 * i, 5, std::string(1, static_cast<char>('A' + i)), 0);
        Text(out, font, board, 6, 35 + 40 * i, std::string(1, static_cast<char>('1' + i)), 0);
    }
    const int32_t discs[4][3] = {{3, 3, 14}, {4, 4, 14}, {3, 4, 0}, {4, 3, 0}};
    for (const auto& d : discs) {
        Bitmap cell(40, 40);
        Put(cell, 0, 0, board, 20 + 40 * d[0], 20 + 40 * d[1], 40, 40);
        Put(cell, 0, 0, stones, 40 * d[2], 0, 40, 40, 1, &cell);
        Put(out, 20 + 40 * d[0], 20 + 40 * d[1], cell, 0, 0, 40, 40);
    }
    Text(out, font, board, 20, 345, "BLACK 2 ", 0);
    Text(out, font, board, 92, 345, "D3", 0);
    Text(out, font, board, 252, 345, "WHITE 2 ", 0);
    if (message) {
        Darken(out, 100, 140, 160, 40);
        const Bitmap panel = out;
        Text(out, font, panel, 124, 155, "YOU VS KORVALE", 0);
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: olvendra-contactsheet ASSETS_FOLDER OUTPUT.bmp\n");
        return 2;
    }
    const std::string folder = argv[1];
    std::vector<uint8_t> bytes;
    std::string error;
    auto load = [&](const std::string& file, Bitmap& out) {
        const bool jpeg = file.size() > 4 && file.substr(file.size() - 4) == ".jpg";
        if (!ReadAll(folder + "/" + file, bytes) ||
            !(jpeg ? olv::DecodeJpeg(bytes.data(), bytes.size(), out, error)
                   : olv::DecodeBmp(bytes.data(), bytes.size(), out, error))) {
            std::fprintf(stderr, "olvendra-contactsheet: %s: %s\n", file.c_str(), error.c_str());
            return false;
        }
        return true;
    };
    Bitmap stones, font, icons[3], pictures[7];
    const char* names[7] = {"TITLE.jpg",   "NOLOGO.jpg",  "BOARD01.jpg", "BOARD02.jpg",
                            "BOARD03.jpg", "BOARD04.jpg", "BOARD05.jpg"};
    bool ok = load("STONE.bmp", stones) && load("SFONT.bmp", font) && load("MAINICON16.bmp", icons[0]) &&
              load("MAINICON32.bmp", icons[1]) && load("MAINICON48.bmp", icons[2]);
    for (int32_t i = 0; i < 7 && ok; ++i) ok = load(names[i], pictures[i]);
    if (!ok) return 1;

    // 1. Pictures, four to a row; the menu picture with its darkened panel and lines, the boards dressed.
    Bitmap sheet(1700, 1060);
    sheet.Fill(96, 96, 96);
    Bitmap menu = pictures[1];
    Darken(menu, 40, 120, 280, 120);
    const Bitmap panel = menu;
    const char* lines[7] = {"MODE     :     1PLAYER",
                            "LEVEL    :       EASY",
                            "GENEALOGY:         ON",
                            "SEARCH   :        OFF",
                            "ARRANGE  :     NORMAL",
                            "BOARD    :     TATAMI",
                            "START"};
    for (int32_t i = 0; i < 7; ++i) Text(menu, font, panel, 56, 130 + 15 * i, lines[i], 1);
    Put(sheet, 10, 10, pictures[0], 0, 0, 360, 360);
    Put(sheet, 380, 10, menu, 0, 0, 360, 360);
    for (int32_t b = 0; b < 5; ++b) {
        const int32_t slot = b + 2;
        Put(sheet, 10 + 370 * (slot % 4), 10 + 370 * (slot / 4), Dress(pictures[b + 2], stones, font, b == 4),
            0, 0, 360, 360);
    }
    // 2. The font sheet three times larger, beside the pictures.
    Put(sheet, 1455, 10, font, 0, 0, 80, 200, 3);
    // 3. The disc strip twice larger, over cloth and over wood, then the icons at 1x and 4x.
    for (int32_t row = 0; row < 2; ++row) {
        Bitmap backdrop(1680, 80);
        Put(backdrop, 0, 0, pictures[2 + row], 21, 21, 38, 38, 3);
        for (int32_t x = 114; x < 1680; x += 114) Put(backdrop, x, 0, backdrop, 0, 0, 114, 80);
        Bitmap strip = backdrop;
        Put(strip, 0, 0, stones, 0, 0, 840, 40, 2, &backdrop);
        Put(sheet, 10, 760 + 90 * row, strip, 0, 0, 1680, 80);
    }
    int32_t x = 10;
    for (const Bitmap& icon : icons) {
        Put(sheet, x, 950, icon, 0, 0, icon.Width, icon.Height);
        Put(sheet, x + 60, 850 + 100, icon, 0, 0, icon.Width, icon.Height, 2);
        x += 80 + 2 * icon.Width;
    }
    const std::vector<uint8_t> out = olv::assetgen::EncodeBmp(sheet);
    std::ofstream file(argv[2], std::ios::binary);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) {
        std::fprintf(stderr, "olvendra-contactsheet: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
