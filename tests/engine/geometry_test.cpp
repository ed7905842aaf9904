/*
 * Checks the engine's affine transforms, rectangles and colour conversions against results worked
 * out by hand, within a tolerance of 1e-4. The transform cases cover the order of composition,
 * inversion round trips, a singular transform, and the box around a transformed rect. The rect
 * cases cover inclusive edges, union and intersection, and the colour case covers rounding and
 * clamping.
 */
#include "engine/geometry.h"

#include <gtest/gtest.h>

namespace {

using engine::AffineTransform;
using engine::Rect;
using engine::Vec2;

// Compares each component within 1e-4, since turning through degreesToRadians leaves float error
// around values that should be zero.
void expectNear(Vec2 actual, Vec2 expected) {
  EXPECT_NEAR(actual.x, expected.x, 1e-4f);
  EXPECT_NEAR(actual.y, expected.y, 1e-4f);
}

TEST(GeometryTest, ConcatAppliesTheLeftTransformFirst) {
  const AffineTransform move = AffineTransform::translation(10, 0);
  const AffineTransform turn = AffineTransform::rotation(engine::degreesToRadians(90));  // counter-clockwise
  // Move then turn: (1, 0) -> (11, 0) -> (0, 11). Turn then move: (1, 0) -> (0, 1) -> (10, 1).
  expectNear(move.concat(turn).apply(Vec2{1, 0}), {0, 11});
  expectNear(turn.concat(move).apply(Vec2{1, 0}), {10, 1});
}

TEST(GeometryTest, InvertUndoesTheTransform) {
  const AffineTransform cases[] = {
      AffineTransform::translation(5, -7),
      AffineTransform::scaling(2, 0.5f),
      AffineTransform::rotation(1.1f).concat(AffineTransform::translation(3, 4)),
      {1, 0.3f, 0.7f, 1, -2, 9},  // skewed
  };
  for (const AffineTransform& t : cases) {
    for (Vec2 p : {Vec2{0, 0}, Vec2{3, -8}, Vec2{-120.5f, 44}}) expectNear(t.invert().apply(t.apply(p)), p);
  }
}

TEST(GeometryTest, SingularTransformInvertsToItselfWithoutNaN) {
  const AffineTransform flat = AffineTransform::scaling(0, 1);
  // Scaling x by 0 has no inverse, so invert() must hand back the same transform unchanged.
  EXPECT_EQ(flat.invert(), flat);
}

TEST(GeometryTest, TransformedRectIsTheBoxAroundItsCorners) {
  const Rect r{0, 0, 10, 20};
  // A 90 degree counter-clockwise turn maps (x, y) to (-y, x), so the corners of the 10x20 rect
  // land on x from -20 to 0 and y from 0 to 10.
  const Rect turned = AffineTransform::rotation(engine::degreesToRadians(90)).apply(r);
  EXPECT_NEAR(turned.minX(), -20, 1e-4f);
  EXPECT_NEAR(turned.maxX(), 0, 1e-4f);
  EXPECT_NEAR(turned.minY(), 0, 1e-4f);
  EXPECT_NEAR(turned.maxY(), 10, 1e-4f);
  const Rect diamond = AffineTransform::rotation(engine::degreesToRadians(45)).apply(Rect{-1, -1, 2, 2});
  // The 2x2 square turned 45 degrees is a diamond whose corners lie sqrt(2) from its centre, so
  // its box is 2 x 1.414 wide.
  EXPECT_NEAR(diamond.size.width, 2 * 1.41421356f, 1e-4f);
}

TEST(GeometryTest, RectContainsItsEdgesAndUnionCoversBoth) {
  const Rect r{10, 20, 30, 40};
  EXPECT_TRUE(r.containsPoint({10, 20}));
  EXPECT_TRUE(r.containsPoint({40, 60}));
  EXPECT_FALSE(r.containsPoint({40.01f, 30}));
  EXPECT_FALSE(r.containsPoint({20, 19.99f}));
  EXPECT_EQ(r.unionWith(Rect{-5, 25, 10, 100}), (Rect{-5, 20, 45, 105}));
  EXPECT_TRUE(r.intersectsRect(Rect{39, 59, 5, 5}));
  EXPECT_FALSE(r.intersectsRect(Rect{41, 20, 5, 5}));
}

TEST(GeometryTest, ColourConversionsRoundAndClamp) {
  // 0.5 x 255 = 127.5 rounds to 128, while -0.2 and 1.7 clamp to 0 and 255.
  EXPECT_EQ(engine::Color4B(engine::Color4F(1, 0.5f, -0.2f, 1.7f)), (engine::Color4B{255, 128, 0, 255}));
  const engine::Color4F f(engine::Color3B{255, 0, 51}, 0.5f);
  EXPECT_FLOAT_EQ(f.r, 1);
  EXPECT_FLOAT_EQ(f.b, 0.2f);
  EXPECT_FLOAT_EQ(f.a, 0.5f);
}

}  // namespace
