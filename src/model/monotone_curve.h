// A curve through measured knots that never overshoots them: piecewise cubic
// Hermite interpolation with slopes chosen so that each stretch between two
// knots rises or falls with its end values and no stretch leaves the range
// of its two knots. A response measured at 16 levels keeps its shape: no
// bump above full level, no dip below black in the dark levels.
#pragma once

#include <vector>

namespace lutorix {

class MonotoneCurve {
 public:
  struct Knot {
    double x;
    double y;
  };

  MonotoneCurve() = default;
  // `knots` in strictly ascending x, at least two (the caller checks).
  explicit MonotoneCurve(std::vector<Knot> knots);

  // The value at x; x outside the knots is taken at the nearer end.
  double Value(double x) const;

  // The smallest x at which the curve reaches y: the first knot's x when y is
  // at or below the first value, the x of the highest knot when the curve
  // never reaches y. For a rising curve this is the inverse of Value.
  double Inverse(double y) const;

  const std::vector<Knot>& knots() const { return knots_; }

 private:
  // The value at x within the stretch from knot k to knot k + 1.
  double ValueInStretch(std::size_t k, double x) const;

  std::vector<Knot> knots_;
  std::vector<double> slopes_;  // dy/dx at each knot
};

}  // namespace lutorix
