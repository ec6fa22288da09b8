/*
 * Tests how a glyph is normalised, resampled, compared and created from strokes. CreateGlyph joins
 * the steps: it takes over the given stroke objects, normalises them together and then resamples
 * them, so the caller's strokes change too. Most expected values follow from the box around all
 * strokes, whose centre moves to the origin and whose larger side becomes 1.
 */
#include "glyphs/Glyph.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "GlyphTestUtil.h"

namespace {

using namespace glyph_test;

TEST(Glyph, NormalizeCentresAndScalesTheLargerSideToOne) {
  // Strokes spanning x 2..6 and y 1..3.
  GlyphPtr g = MakeGlyph({{{2, 1}, {6, 1}}, {{4, 3}, {4, 2}}});
  g->Normalize();
  // The box is 4 x 2 with its centre at (4, 2), so the scale is 1/4 on both axes: y = 1 becomes
  // -0.25 and x = 4 becomes 0.
  const engine::Rect a = g->strokes[0]->Bounds(), b = g->strokes[1]->Bounds();
  EXPECT_FLOAT_EQ(a.xMin(), -0.5f);
  EXPECT_FLOAT_EQ(a.xMax(), 0.5f);
  EXPECT_FLOAT_EQ(a.yMin(), -0.25f);
  EXPECT_FLOAT_EQ(b.yMax(), 0.25f);
  EXPECT_FLOAT_EQ(b.xMin(), 0.0f);
}

TEST(Glyph, NormalizeEdgeCases) {
  GlyphPtr none = MakeGlyph({});
  none->Normalize();
  EXPECT_EQ(none->Length(), 0);

  // An empty stroke contributes the zero rectangle: the union becomes 0..4 x 0..2.
  GlyphPtr withEmpty = MakeGlyph({{{2, 1}, {4, 2}}, {}});
  withEmpty->Normalize();
  // The centre is (2, 1) and the scale 1/4, so (2, 1) goes to the origin and (4, 2) to (0.5,
  // 0.25).
  EXPECT_FLOAT_EQ(withEmpty->strokes[0]->points[0].x, 0.0f);
  EXPECT_FLOAT_EQ(withEmpty->strokes[0]->points[1].x, 0.5f);
  EXPECT_FLOAT_EQ(withEmpty->strokes[0]->points[1].y, 0.25f);

  // All points coincide: only centred, never turned into values that are not numbers.
  GlyphPtr dot = MakeGlyph({{{3, 3}, {3, 3}}});
  // The box has no size here, so dividing by its larger side would give no usable scale.
  dot->Normalize();
  EXPECT_EQ(dot->strokes[0]->points[0].x, 0.0f);
  EXPECT_EQ(dot->strokes[0]->points[1].y, 0.0f);
}

TEST(Glyph, CreateGlyphSharesTheStrokesAndChangesThemInPlace) {
  StrokePtr s = MakeStroke({{0, 0}, {10, 0}});
  GlyphPtr g = Glyph::CreateGlyph({s}, 0.25f);
  ASSERT_EQ(g->Length(), 1);
  EXPECT_EQ(g->strokes[0], s);  // the same object
  EXPECT_EQ(s->Length(), 5);    // normalised to length 1, then resampled every 0.25
  EXPECT_FLOAT_EQ(s->points[0].x, -0.5f);
  EXPECT_FLOAT_EQ(s->points[4].x, 0.5f);
  EXPECT_EQ(Glyph::CreateGlyph({})->Length(), 0);
  EXPECT_THROW(Glyph::CreateGlyph({nullptr}), std::invalid_argument);
}

TEST(Glyph, ResampleBelowTheMinimumDoesNothing) {
  GlyphPtr g = MakeGlyph({{{0, 0}, {1, 0}}});
  g->Resample(0.0005f);
  EXPECT_EQ(g->strokes[0]->Length(), 2);
  // A step of 0.5 on a stroke of length 1 gives points at 0, 0.5 and 1.
  g->Resample(0.5f);
  EXPECT_EQ(g->strokes[0]->Length(), 3);
}

TEST(Glyph, EqualityComparesStrokesIndexByIndex) {
  GlyphPtr a = MakeGlyph({{{0, 0}, {1, 0}}, {{0, 1}}}, "A");
  GlyphPtr b = MakeGlyph({{{0, 0}, {1, 0}}, {{0, 1}}}, "B");
  // Holds the same two strokes in the other order, which is enough to make the glyphs differ.
  GlyphPtr swapped = MakeGlyph({{{0, 1}}, {{0, 0}, {1, 0}}});
  EXPECT_TRUE(*a == *b);  // names are not part of equality
  EXPECT_FALSE(*a == *swapped);
  EXPECT_TRUE(*a != *MakeGlyph({{{0, 0}, {1, 0}}}));
  EXPECT_EQ(a->GetHashCode(), 2);
  EXPECT_FALSE(Glyph::Equals(a.get(), nullptr));
  EXPECT_EQ(a->ToString(), "A");
  EXPECT_THROW(a->Item(2), std::out_of_range);
}

}  // namespace
