/*
 * Checks that a glyph set hands out independent arrays of shared glyphs, keeps null entries, and
 * converts to no array for a null or destroyed set.
 */
#include "glyphs/GlyphSet.h"

#include <gtest/gtest.h>

#include "GlyphTestUtil.h"

namespace {

using namespace glyph_test;

TEST(GlyphSet, GlyphsIsAFreshCopySharingTheGlyphs) {
  auto set = std::make_shared<GlyphSet>("Level", GlyphArray{MakeGlyph({}), nullptr});
  GlyphArray a = set->Glyphs(), b = set->Glyphs();
  EXPECT_NE(&a, &b);
  EXPECT_EQ(a, b);
  EXPECT_EQ(a[0], set->glyphs[0]);
  a[0] = nullptr;  // editing a copy leaves the set alone
  EXPECT_NE(set->glyphs[0], nullptr);
  EXPECT_EQ(set->Item(1), nullptr);
  EXPECT_THROW(set->Item(2), std::out_of_range);
}

TEST(GlyphSet, ConvertsToNoArrayWhenMissingOrDestroyed) {
  auto set = std::make_shared<GlyphSet>("Level", GlyphArray{MakeGlyph({})});
  engine::Ref<GlyphSet> ref(set.get());
  std::optional<GlyphArray> arr = GlyphSet::ToGlyphArray(ref);
  ASSERT_TRUE(arr.has_value());
  EXPECT_EQ(arr->size(), 1u);
  EXPECT_FALSE(GlyphSet::ToGlyphArray(nullptr).has_value());
  // The shared pointer still owns the memory, so the reference does not dangle; the conversion has
  // to notice the destroyed state itself.
  engine::Object::DestroyImmediate(set.get());
  EXPECT_FALSE(GlyphSet::ToGlyphArray(ref).has_value());
}

}  // namespace
