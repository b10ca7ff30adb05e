// The fonts of the default data set, as fontbuild made them.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gfx/GFXBitmap.h"
#include "gfx/GFXFont.h"
#include "tests/support/TempFolder.h"

TEST(GameFont, ConsoleAndChatFontsLoadWithEveryPrintableCharacter) {
  for (const char* name : {"console.pft", "chat.pft"}) {
    const std::string path = testsupport::gameFolder() + "/data/" + name;
    std::unique_ptr<GFXFont> font(GFXFont::loadFile(path.c_str()));
    ASSERT_NE(font, nullptr) << name;
    EXPECT_TRUE(font->flags & GFXFont::Recolourable) << name;
    EXPECT_GT(font->height, 8) << name;
    EXPECT_GT(font->baseline, 0) << name;
    for (int c = 33; c < 127; ++c) {
      GFXBitmap* sheet = nullptr;
      RectI box{};
      font->getCharMetrics(c, &sheet, &box, nullptr);
      ASSERT_NE(sheet, nullptr) << name << " " << c;
      // A real glyph, not the missing box, with some ink.
      int ink = 0;
      for (int y = box.y0; y <= box.y1; ++y) {
        for (int x = box.x0; x <= box.x1; ++x) ink += sheet->row(y)[x] == 255;
      }
      EXPECT_GT(ink, 0) << name << " " << char(c);
    }
    // The overlay draws its text in colour 17.
    font->setForeColor(17);
    EXPECT_EQ(font->getForeColor(), 17);
  }
  const std::string console = testsupport::gameFolder() + "/data/console.pft";
  std::unique_ptr<GFXFont> font(GFXFont::loadFile(console.c_str()));
  ASSERT_NE(font, nullptr);
  EXPECT_TRUE(font->flags & GFXFont::FixedWidth);
  EXPECT_EQ(font->getStringWidth("iiii"), font->getStringWidth("WWWW"));
}
