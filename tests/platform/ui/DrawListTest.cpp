/*
 * Checks how a draw list groups what is added to it. Quads or glyphs that share their state join
 * one command, a change of clip, face or colour starts another, and layers record which run of
 * commands is theirs.
 */
#include <gtest/gtest.h>

#include "ui/DrawList.h"

namespace ui {
namespace {

// White with zero texture coordinates, since only positions differ between the quads.
DrawVertex At(float x, float y) { return {{x, y}, {255, 255, 255, 255}, {0, 0}}; }

TEST(DrawListTest, MeshesOfOneTextureAndClipJoinWithIndicesCountedFromTheirCommand) {
  DrawList list;
  DrawTexture white;
  DrawClip none;
  list.AddQuad(white, none, {At(0, 0), At(0, 1), At(1, 1), At(1, 0)});
  list.AddQuad(white, none, {At(2, 0), At(2, 1), At(3, 1), At(3, 0)});
  DrawClip clipped{true, 0, 0, 5, 5};
  list.AddQuad(white, clipped, {At(4, 0), At(4, 1), At(5, 1), At(5, 0)});

  // A quad brings 4 vertices and 6 indices. The first two share texture and clip and join into 8
  // and 12; the third has another clip.
  ASSERT_EQ(list.commands().size(), 2u);
  const DrawCommand& joined = list.commands()[0];
  EXPECT_EQ(joined.vertexCount, 8u);
  EXPECT_EQ(joined.indexCount, 12u);
  // Entry 6 is the second quad's first index: 0 moved up by the 4 vertices before it.
  EXPECT_EQ(list.indices()[6], 4) << "the second quad's indices follow its vertices";
  const DrawCommand& second = list.commands()[1];
  EXPECT_EQ(second.firstVertex, 8u);
  EXPECT_EQ(list.indices()[second.firstIndex], 0) << "a new command counts from its own first vertex";
  // A layer exists although BeginLayer was not called.
  ASSERT_EQ(list.layers().size(), 1u);
  EXPECT_EQ(list.layers()[0].commandCount, 2u);
}

TEST(DrawListTest, GlyphsSplitOnFaceOrColourAndLayersKeepTheirCommands) {
  DrawList list;
  list.BeginLayer(LayerSpace::World, 0);
  FontFace face{"", 16, FontStyle::Normal};
  list.AddGlyph(face, 1, {255, 0, 0, 255}, {}, {U'a', {0, 0}});
  list.AddGlyph(face, 1, {255, 0, 0, 255}, {}, {U'b', {8, 0}});
  list.BeginLayer(LayerSpace::Screen, 5);
  face.style = FontStyle::Bold;
  list.AddGlyph(face, 1, {255, 0, 0, 255}, {}, {U'c', {16, 0}});
  list.AddGlyph(face, 1, {0, 0, 255, 255}, {}, {U'd', {24, 0}});

  // Three commands result: a and b together, then c, then d, which differs from c only in colour.
  ASSERT_EQ(list.layers().size(), 2u);
  EXPECT_EQ(list.layers()[0].commandCount, 1u);
  EXPECT_EQ(list.layers()[1].firstCommand, 1u);
  EXPECT_EQ(list.layers()[1].commandCount, 2u);
  EXPECT_EQ(list.commands()[0].glyphCount, 2u);
  EXPECT_EQ(list.glyphs()[list.commands()[2].firstGlyph].codePoint, U'd');

  list.Clear();
  EXPECT_TRUE(list.commands().empty());
  EXPECT_TRUE(list.glyphs().empty());
}

}  // namespace
}  // namespace ui
