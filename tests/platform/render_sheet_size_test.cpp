// Sheet sizes come from the PNG header without decoding the pixels: they match what the decoder
// reads for every shipped sheet, and a damaged header is refused with the sheet's name.
#include "platform/render/render.h"
#include "support/test_folder.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/content/content_error.h"
#include "platform/content/packaged.h"

namespace {

namespace fs = std::filesystem;

TEST(RenderSheetSize, HeaderSizeIsTheDecodedSize)
{
    const fs::path root = UV_SOURCE_DIR "/content";
    uv::packaged::SetRoot(root);
    int sheets = 0;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (entry.path().extension() != ".png") continue;
        const std::string name = entry.path().lexically_relative(root).generic_string();
        SDL_Surface* decoded = IMG_Load(entry.path().c_str());
        ASSERT_NE(decoded, nullptr) << name << ": " << IMG_GetError();
        const uv::PixelSize size = uv::render::SheetSize(name);
        EXPECT_EQ(size.w, decoded->w) << name;
        EXPECT_EQ(size.h, decoded->h) << name;
        SDL_FreeSurface(decoded);
        ++sheets;
    }
    EXPECT_GT(sheets, 10) << "the shipped sprites were not found";
}

TEST(RenderSheetSize, DamagedHeadersAreRefused)
{
    const std::string good = ReadWholeFile(UV_SOURCE_DIR "/tests/content/render/sprites/player.png");
    ASSERT_GT(good.size(), 33u);
    struct Case {
        const char* file;
        std::string bytes;
        const char* error;  // null: the size is read (64x48)
    };
    std::string badCrc = good;
    badCrc[20] = static_cast<char>(badCrc[20] ^ 1);  // the height changed, its CRC not
    std::string badPixels = good;
    for (size_t i = 40; i < badPixels.size(); ++i) badPixels[i] = 'x';
    const Case cases[] = {
        {"text.png", "just some words", "not a PNG image"},
        {"empty.png", "", "not a PNG image"},
        {"signature.png", good.substr(0, 8), "broken PNG"},
        {"cut_header.png", good.substr(0, 30), "broken PNG"},
        {"bad_crc.png", badCrc, "broken PNG"},
        {"other_chunk_first.png", good.substr(0, 12) + "IDAT" + good.substr(16), "broken PNG"},
        // The header is sound: the size is known; the pixels fail only when a texture is made.
        {"bad_pixels.png", badPixels, nullptr},
    };
    const fs::path root = FreshTestFolder("render_sheets");
    for (const Case& c : cases) std::ofstream(root / c.file, std::ios::binary) << c.bytes;
    uv::packaged::SetRoot(root);
    for (const Case& c : cases) {
        try {
            const uv::PixelSize size = uv::render::SheetSize(c.file);
            EXPECT_EQ(c.error, nullptr) << c.file << ": read as " << size.w << "x" << size.h;
            EXPECT_EQ(size.w, 64) << c.file;
            EXPECT_EQ(size.h, 48) << c.file;
        } catch (const uv::ContentError& e) {
            ASSERT_NE(c.error, nullptr) << c.file << ": " << e.what();
            const std::string msg = e.what();
            EXPECT_EQ(msg.rfind(std::string(c.file) + ": ", 0), 0u) << msg;
            EXPECT_NE(msg.find(c.error), std::string::npos) << msg;
        }
    }
    EXPECT_THROW(uv::render::SheetSize("none.png"), uv::ContentError);
    uv::packaged::SetRoot(UV_SOURCE_DIR "/content");
}

}  // namespace
