#include "export/svg_symbols.h"

#include <cmath>

namespace traxelon {

namespace {

// Draws in cell units around the reference point: (dx, dy) is the centre of the cell dx columns
// right of it and dy rows below it; half-cells reach its edges.
class Pen {
 public:
  Pen(double x, double y, SymbolShapes& out) : x_(x), y_(y), out_(out) {}

  double px(double dx) const { return x_ + dx * kCellWidth; }
  double py(double dy) const { return y_ + dy * kCellHeight; }

  // A polyline through the points given as dx, dy pairs.
  void lines(std::initializer_list<double> points, bool closed = false) {
    bool first = true;
    for (auto it = points.begin(); it != points.end(); it += 2) {
      if (first)
        out_.lines.move(px(it[0]), py(it[1]));
      else
        out_.lines.line(px(it[0]), py(it[1]));
      first = false;
    }
    if (closed) out_.lines.close();
  }

  // A zig-zag of three teeth from (ax, ay) to (bx, by), `amplitude` pixels to each side.
  void zigzag(double ax, double ay, double bx, double by, double amplitude) {
    const double x0 = px(ax), y0 = py(ay), x1 = px(bx), y1 = py(by);
    const double length = std::hypot(x1 - x0, y1 - y0);
    const double nx = -(y1 - y0) / length, ny = (x1 - x0) / length;  // across the travel
    out_.lines.move(x0, y0);
    constexpr int kPeaks = 6;
    for (int i = 0; i < kPeaks; ++i) {
      const double t = (2.0 * i + 1) / (2.0 * kPeaks);
      const double side = i % 2 == 0 ? amplitude : -amplitude;
      out_.lines.line(x0 + t * (x1 - x0) + side * nx, y0 + t * (y1 - y0) + side * ny);
    }
    out_.lines.line(x1, y1);
  }

  // Four humps from (ax, ay) to (bx, by), across or upright, each bulging `bulge` pixels to the
  // left of travel (up when going right, right when going down).
  void coil(double ax, double ay, double bx, double by, double bulge) {
    const double x0 = px(ax), y0 = py(ay), x1 = px(bx), y1 = py(by);
    constexpr int kHumps = 4;
    const double half_step = std::hypot(x1 - x0, y1 - y0) / kHumps / 2;
    const bool across = y0 == y1;
    out_.lines.move(x0, y0);
    for (int i = 1; i <= kHumps; ++i)
      out_.lines.arc(across ? half_step : bulge, across ? bulge : half_step, true,
                     x0 + (x1 - x0) * i / kHumps, y0 + (y1 - y0) * i / kHumps);
  }

  // A circle around (dx, dy), `radius` pixels.
  void circle(double dx, double dy, double radius) {
    out_.lines.move(px(dx) - radius, py(dy))
        .arc(radius, radius, true, px(dx) + radius, py(dy))
        .arc(radius, radius, true, px(dx) - radius, py(dy))
        .close();
  }

  // One period of a sine wave across (dx, dy), `half` pixels each way of it.
  void sine(double dx, double dy, double half) {
    out_.lines.move(px(dx) - half, py(dy))
        .arc(half / 2, half / 2, true, px(dx), py(dy))
        .arc(half / 2, half / 2, false, px(dx) + half, py(dy));
  }

  // A filled arrowhead on the line from a to b, its tip at `at` (0..1) of the way, pointing to b.
  void arrow(double ax, double ay, double bx, double by, double at) {
    const double x0 = px(ax), y0 = py(ay), x1 = px(bx), y1 = py(by);
    const double length = std::hypot(x1 - x0, y1 - y0);
    const double ux = (x1 - x0) / length, uy = (y1 - y0) / length;
    const double tipx = x0 + at * (x1 - x0), tipy = y0 + at * (y1 - y0);
    constexpr double kLength = 8, kHalfWidth = 4;
    const double basex = tipx - kLength * ux, basey = tipy - kLength * uy;
    out_.filled.move(tipx, tipy)
        .line(basex - kHalfWidth * uy, basey + kHalfWidth * ux)
        .line(basex + kHalfWidth * uy, basey - kHalfWidth * ux)
        .close();
  }

 private:
  double x_, y_;
  SymbolShapes& out_;
};

struct Point {
  double x = 0, y = 0;
};

// A transistor: the base lead from its end to the middle of the base bar, the bar along `bar_dir`
// reaching `half` cells each way, and the collector and the emitter, each a line from the bar
// to its letter's cell and on to the end of its lead.
struct TransistorShape {
  Point lead, bar, bar_dir;
  double half = 0;
  Point collector[3], emitter[3];
};

void transistor(Pen& pen, const TransistorShape& t) {
  pen.lines({t.lead.x, t.lead.y, t.bar.x, t.bar.y});
  pen.lines({t.bar.x - t.bar_dir.x * t.half, t.bar.y - t.bar_dir.y * t.half,
             t.bar.x + t.bar_dir.x * t.half, t.bar.y + t.bar_dir.y * t.half});
  for (const Point* leg : {t.collector, t.emitter})
    pen.lines({leg[0].x, leg[0].y, leg[1].x, leg[1].y, leg[2].x, leg[2].y});
  pen.arrow(t.emitter[0].x, t.emitter[0].y, t.emitter[1].x, t.emitter[1].y, 0.8);
}

// An operational amplifier whose inputs come from the side `s` (+1: from the left).
void amplifier(Pen& pen, double s) {
  pen.lines({3 * s, -1.5, 3 * s, 3.5, 8.5 * s, 1}, true);
  pen.lines({1 * s, 0, 3 * s, 0});      // inverting input
  pen.lines({1 * s, 2, 3 * s, 2});      // non-inverting input
  pen.lines({8.5 * s, 1, 10 * s, 1});   // output
  pen.lines({3.7 * s, 0, 4.3 * s, 0});  // the minus sign
  pen.lines({3.7 * s, 2, 4.3 * s, 2});  // the plus sign
  pen.lines({4 * s, 1.85, 4 * s, 2.15});
}

// A source upright: its circle around (0, centre) and a lead to it from each end, the lower one
// on row `bottom`.
void source(Pen& pen, double centre, double bottom) {
  constexpr double kRadius = 22;
  const double reach = kRadius / kCellHeight;
  pen.circle(0, centre, kRadius);
  pen.lines({0, 1, 0, centre - reach});
  pen.lines({0, centre + reach, 0, bottom});
}

// A plus sign around (dx, dy), `half` pixels each way.
void plus(Pen& pen, double dx, double dy, double half) {
  pen.lines({dx - half / kCellWidth, dy, dx + half / kCellWidth, dy});
  pen.lines({dx, dy - half / kCellHeight, dx, dy + half / kCellHeight});
}

// An enhancement MOSFET, gate lead on the left: its gate plate, its channel in three parts, the
// upper and lower connections turning to their lead ends at (6, -2) and (6, 2), and the body
// tied to the end `body` (-1 the upper one, 1 the lower) with its arrow pointing in (N-channel)
// or out (P-channel).
void mosfet(Pen& pen, double body, bool n_channel) {
  pen.lines({1, 0, 2.6, 0});     // the gate lead
  pen.lines({2.6, -1, 2.6, 1});  // the gate
  for (double at : {-0.95, 0.0, 0.95}) pen.lines({3.4, at - 0.3, 3.4, at + 0.3});
  pen.lines({3.4, -0.95, 6, -0.95, 6, -2});
  pen.lines({3.4, 0.95, 6, 0.95, 6, 2});
  pen.lines({3.4, 0, 6, 0, 6, 0.95 * body});
  if (n_channel)
    pen.arrow(5.6, 0, 3.5, 0, 1);
  else
    pen.arrow(3.4, 0, 5.3, 0, 1);
}

}  // namespace

void draw_symbol(int record, double x, double y, SymbolShapes& out) {
  Pen pen(x, y, out);
  switch (record) {
    case 0:  // resistor, across: +---\/\/\---+
      pen.lines({1, 0, 4.5, 0});
      pen.zigzag(4.5, 0, 9.5, 0, 7);
      pen.lines({9.5, 0, 13, 0});
      break;
    case 1:  // resistor, upright
      pen.lines({0, 1, 0, 2.5});
      pen.zigzag(0, 2.5, 0, 5.5, 4.5);
      pen.lines({0, 5.5, 0, 7});
      break;
    case 2:  // capacitor, across: +----| |----+
      pen.lines({1, 0, 6, 0});
      pen.lines({8, 0, 13, 0});
      pen.lines({6, -0.45, 6, 0.45});
      pen.lines({8, -0.45, 8, 0.45});
      break;
    case 3:  // capacitor, upright: plates on rows 3 and 4
      pen.lines({0, 1, 0, 3});
      pen.lines({0, 4, 0, 7});
      pen.lines({-1.3, 3, 1.3, 3});
      pen.lines({-1.3, 4, 1.3, 4});
      break;
    case 4:  // diode, across: +----|<-----+, the bar on the left
      pen.lines({1, 0, 6.2, 0});
      pen.lines({7.7, 0, 13, 0});
      pen.lines({6.2, -0.45, 6.2, 0.45});
      pen.lines({6.2, 0, 7.7, -0.4, 7.7, 0.4}, true);
      break;
    case 5:  // diode, upright: the bar on row 3, the triangle pointing up at it
      pen.lines({0, 1, 0, 3.1});
      pen.lines({0, 3.85, 0, 7});
      pen.lines({-1, 3.1, 1, 3.1});
      pen.lines({0, 3.1, -0.9, 3.85, 0.9, 3.85}, true);
      break;
    case 6:  // transistor, base lead on the left
      transistor(pen, {.lead = {1, 0},
                       .bar = {3, 0},
                       .bar_dir = {0, 1},
                       .half = 1.2,
                       .collector = {{3, -0.5}, {6, -2}, {6, -2}},
                       .emitter = {{3, 0.5}, {6, 2}, {6, 2}}});
      break;
    case 9:  // transistor, base lead on the right
      transistor(pen, {.lead = {-1, 0},
                       .bar = {-3, 0},
                       .bar_dir = {0, 1},
                       .half = 1.2,
                       .collector = {{-3, -0.5}, {-6, -2}, {-6, -2}},
                       .emitter = {{-3, 0.5}, {-6, 2}, {-6, 2}}});
      break;
    case 7:  // transistor, base lead at the bottom: --E and C-- on the top row
      transistor(pen, {.lead = {0, -1},
                       .bar = {0, -1.75},
                       .bar_dir = {1, 0},
                       .half = 1.5,
                       .collector = {{0.7, -1.75}, {4, -3}, {6, -3}},
                       .emitter = {{-0.7, -1.75}, {-4, -3}, {-6, -3}}});
      break;
    case 8:  // transistor, base lead at the top: --E and C-- on the bottom row
      transistor(pen, {.lead = {0, 1},
                       .bar = {0, 1.75},
                       .bar_dir = {1, 0},
                       .half = 1.5,
                       .collector = {{0.7, 1.75}, {4, 3}, {6, 3}},
                       .emitter = {{-0.7, 1.75}, {-4, 3}, {-6, 3}}});
      break;
    case 10:  // wide box, its outline through the centres of its cells
      pen.lines({1, 0, 17, 0, 17, 3, 1, 3}, true);
      break;
    case 11:  // tall box
      pen.lines({1, 0, 8, 0, 8, 5, 1, 5}, true);
      break;
    case 12:  // inductor, across: +--O_O_O_O--+
      pen.lines({1, 0, 3.5, 0});
      pen.coil(3.5, 0, 10.5, 0, 8);
      pen.lines({10.5, 0, 13, 0});
      break;
    case 13:  // inductor, upright: |))))|
      pen.lines({0, 1, 0, 1.5});
      pen.coil(0, 1.5, 0, 5.5, 5);
      pen.lines({0, 5.5, 0, 6});
      break;
    case 14:  // operational amplifier, inputs on the left
      amplifier(pen, 1);
      break;
    case 15:  // operational amplifier, inputs on the right
      amplifier(pen, -1);
      break;
    case 16:  // ground: a lead down to three bars, each shorter than the one above
      pen.lines({0, 1, 0, 3});
      pen.lines({-1.6, 3, 1.6, 3});
      pen.lines({-1, 3.5, 1, 3.5});
      pen.lines({-0.4, 4, 0.4, 4});
      break;
    case 17:  // DC voltage source: + over - in its circle
      source(pen, 4.5, 8);
      plus(pen, 0, 4, 5);
      pen.lines({-0.5, 5, 0.5, 5});
      break;
    case 18:  // DC current source: an arrow up in its circle
      source(pen, 4.5, 8);
      pen.lines({0, 5.1, 0, 4.1});
      pen.arrow(0, 5.1, 0, 3.9, 1);
      break;
    case 19:  // sine voltage source: a sine wave in its circle, + beside its upper lead
      source(pen, 4, 7);
      pen.sine(0, 4, 12);
      plus(pen, 1, 2.2, 4);
      break;
    case 20:  // diode, across: +----->|----+, the bar on the right
      pen.lines({1, 0, 6.3, 0});
      pen.lines({7.8, 0, 13, 0});
      pen.lines({7.8, -0.45, 7.8, 0.45});
      pen.lines({7.8, 0, 6.3, -0.4, 6.3, 0.4}, true);
      break;
    case 21:  // diode, upright: the triangle pointing down at the bar on row 5
      pen.lines({0, 1, 0, 4.15});
      pen.lines({0, 4.9, 0, 7});
      pen.lines({-1, 4.9, 1, 4.9});
      pen.lines({0, 4.9, -0.9, 4.15, 0.9, 4.15}, true);
      break;
    case 22:  // switch, open: two contacts and the blade lifted off the right one
      pen.lines({1, 0, 4.75, 0});
      pen.lines({9.25, 0, 13, 0});
      pen.circle(5, 0, 2.5);
      pen.circle(9, 0, 2.5);
      pen.lines({5.2, -0.1, 8.9, -0.8});
      break;
    case 23:  // potentiometer: a resistor and its wiper's arrow from below
      pen.lines({1, 0, 4.5, 0});
      pen.zigzag(4.5, 0, 9.5, 0, 7);
      pen.lines({9.5, 0, 13, 0});
      pen.lines({7, 3, 7, 0.6});
      pen.arrow(7, 3, 7, 0.45, 1);
      break;
    case 24:  // N-channel MOSFET: drain up, source down, the arrow pointing in
      mosfet(pen, 1, true);
      break;
    case 25:  // P-channel MOSFET: source up, drain down, the arrow pointing out
      mosfet(pen, -1, false);
      break;
    case 26:  // transformer: two windings facing each other across a core of two lines
      pen.lines({0, 1, 0, 1.5});
      pen.coil(0, 1.5, 0, 5.5, 5);
      pen.lines({0, 5.5, 0, 6});
      pen.lines({3, 1, 3, 1.5});
      pen.coil(3, 5.5, 3, 1.5, 5);
      pen.lines({3, 5.5, 3, 6});
      pen.lines({1.3, 1.5, 1.3, 5.5});
      pen.lines({1.7, 1.5, 1.7, 5.5});
      break;
    default:
      break;
  }
}

}  // namespace traxelon
