// Generates the two prepared shuttle drawings that Tests 3 and 4 copy to the plotter:
//   columb74.trs  the orbiter in side view and from below, for the framed sheet of Test 3;
//   shuttle1.trs  a three-view of the whole launch stack on a sheet of its own (Test 4).
// Usage: make_shuttles OUTDIR
//
// The geometry is our own simplified shuttle, in metres. The orbiter's axes: x from the nose
// tip aft, y to the side, z up from the flat belly. The stack's axes: X from the tank's nose
// tip aft, Y to the side, Z up from the tank's axis (the orbiter rides on top of the tank).
// Every part is a function that draws into a PlotWriter through a View.

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "plot_writer.hpp"
#include "shuttle_geometry.hpp"

namespace shuttle {
namespace {

// ---------------------------------------------------------------------------------------------
// Bodies of revolution (tank, boosters, nozzles) lying along the u axis of a view.

// Radius profile: (station along the axis, radius) pairs with rising stations.
using Profile = std::vector<Pt>;

double radius_at(const Profile& p, double s) {
    if (s <= p.front().x) return p.front().y;
    for (std::size_t i = 1; i < p.size(); ++i)
        if (s <= p[i].x) return lerp(p[i - 1], p[i], (s - p[i - 1].x) / (p[i].x - p[i - 1].x)).y;
    return p.back().y;
}

// A line on the body's surface at a fixed fraction c of the radius (c = 1 the upper outline,
// c = -1 the lower one), between two stations.
Polyline surface_line(const Profile& p, double c, double from, double to) {
    Polyline out;
    out.push_back({from, c * radius_at(p, from)});
    for (const Pt& q : p)
        if (q.x > from && q.x < to) out.push_back({q.x, c * q.y});
    out.push_back({to, c * radius_at(p, to)});
    return out;
}

// A hoop of the body seen edge on: a straight line across it.
Polyline hoop(const Profile& p, double s) {
    const double r = radius_at(p, s);
    return {{s, -r}, {s, r}};
}

Polygon silhouette(const Profile& p) {
    return join({surface_line(p, 1.0, p.front().x, p.back().x),
                 reversed(surface_line(p, -1.0, p.front().x, p.back().x))});
}

// Shading: lines crowding towards the lower outline, as light from above would leave them.
void shade(PlotWriter& w, const View& v, const Profile& p, double from, double to, int lines = 7,
           double step_deg = 8.0) {
    for (int k = 1; k <= lines; ++k)
        w.polyline(v(surface_line(p, -std::cos(radians(k * step_deg)), from, to)));
}

// Longitudinal ribs evenly spread round the body (stringers, stiffeners, cooling tubes).
void ribs(PlotWriter& w, const View& v, const Profile& p, double from, double to, int count) {
    for (int k = 1; k < count; ++k)
        w.polyline(v(surface_line(p, std::cos(std::numbers::pi * k / count), from, to)));
}

void outline(PlotWriter& w, const View& v, const Profile& p) {
    w.polyline(v(closed(silhouette(p))));
}

// A profile sampled from a radius function.
template <class F>
Profile sampled(double from, double to, int pieces, F radius) {
    Profile p;
    for (int i = 0; i <= pieces; ++i) {
        const double s = from + (to - from) * i / pieces;
        p.push_back({s, radius(s)});
    }
    return p;
}

Profile appended(Profile a, const Profile& b) {
    for (const Pt& q : b)
        if (a.empty() || q.x > a.back().x + 1e-9) a.push_back(q);
    return a;
}

// Tangent ogive from radius r0 at s0 to radius r1 at s1 (tangent to the cylinder at s1).
Profile ogive(double s0, double s1, double r0, double r1, int pieces) {
    const double len = s1 - s0;
    const double rho = (r1 * r1 + len * len) / (2.0 * r1);
    return sampled(s0, s1, pieces, [&](double s) {
        const double d = s1 - s;
        const double r = std::sqrt(rho * rho - d * d) + r1 - rho;
        return std::max(r0, r);
    });
}

// Rocket engine bell: throat radius at s0, exit radius at s1, flaring fast near the throat.
Profile bell(double s0, double s1, double r0, double r1) {
    return sampled(s0, s1, 16, [&](double s) {
        const double t = (s - s0) / (s1 - s0);
        return r0 + (r1 - r0) * (1.0 - (1.0 - t) * (1.0 - t) * (1.0 - 0.35 * t));
    });
}

// An engine bell with its cooling-tube hatching and hoops; `view` has its origin on the axis.
void engine_bell(PlotWriter& w, const View& v, const Profile& p, int tubes) {
    outline(w, v, p);
    ribs(w, v, p, p.front().x, p.back().x, tubes);
    for (double t : {0.3, 0.55, 0.8}) w.polyline(v(hoop(p, lerp(p.front(), p.back(), t).x)));
}

// ---------------------------------------------------------------------------------------------
// The orbiter.

constexpr double orbiter_length = 37.2;
constexpr double base_x = 34.3;  // the aft heat shield the main engines stand out of

// Side view, (x, z).
Polyline side_upper_nose() {
    return bezier({0, 1.5}, {0, 2.7}, {1.3, 3.4}, {2.7, 3.75}, 12);
}
Polyline side_top() {
    return join({side_upper_nose(), segment({2.7, 3.75}, {4.3, 4.95}),
                 bezier({4.3, 4.95}, {5.0, 5.55}, {6.0, 5.8}, {7.4, 5.8}, 10),
                 bezier({7.4, 5.8}, {7.9, 5.8}, {8.1, 5.5}, {8.5, 5.45}, 6),
                 resampled(segment({8.5, 5.45}, {26.6, 5.45}), 1.0)});
}
Polyline side_belly() {
    return join({bezier({0, 1.5}, {0, 0.6}, {1.5, 0.05}, {4.5, 0.0}, 12),
                 resampled(segment({4.5, 0.0}, {base_x, 0.0}), 1.0)});
}
Polyline side_wing_top() {
    return join({bezier({9.0, 1.0}, {13.0, 1.6}, {20.0, 1.95}, {28.0, 2.0}, 16),
                 segment({28.0, 2.0}, {33.6, 1.75}), segment({33.6, 1.75}, {base_x, 1.2})});
}
Polygon side_pod() {
    return join({bezier({26.6, 5.45}, {28.2, 5.9}, {30.0, 6.35}, {32.0, 6.38}, 10),
                 segment({32.0, 6.38}, {35.3, 6.3}),
                 bezier({35.3, 6.3}, {35.8, 6.25}, {35.95, 6.0}, {35.95, 5.75}, 6),
                 segment({35.95, 5.75}, {35.95, 4.85}),
                 bezier({35.95, 4.85}, {31.0, 4.85}, {28.5, 5.0}, {26.6, 5.45}, 10)});
}
// The boundary of the black tiles: from the upper nose down along the chine to the wing.
Polyline side_chine() {
    return bezier(side_upper_nose()[5], {3.6, 2.2}, {6.5, 1.7}, {9.0, 1.0}, 14);
}
Polygon side_black_tiles() {
    const Polyline nose = side_upper_nose();
    return join({side_belly(), segment({base_x, 0.0}, {base_x, 1.2}), reversed(side_wing_top()),
                 reversed(side_chine()), reversed(Polyline(nose.begin(), nose.begin() + 6))});
}

struct Label {
    Pt anchor;  // model point the leader starts from (metres)
    Pt at;      // sheet position of the text
    const char* text;
};

void leader_label(PlotWriter& w, const View& v, const Label& l, double cell) {
    const Pt a = v(l.anchor);
    // the leader runs to the nearest point of a margin round the text
    const double margin = 5;
    const double x0 = l.at.x - margin, x1 = l.at.x + label_width(l.text, cell) + margin;
    const double y0 = l.at.y - margin, y1 = l.at.y + label_height(cell) + margin;
    const Pt end{std::clamp(a.x, x0, x1), std::clamp(a.y, y0, y1)};
    w.polyline({a, end});
    w.circle(a, 3);
    w.label(l.at, l.text);
}

void orbiter_side_engines(PlotWriter& w, const View& v) {
    const Profile ssme = bell(base_x, orbiter_length, 0.45, 1.15);
    for (double z : {4.45, 2.05}) engine_bell(w, v.shifted(0, z), ssme, 12);
    // the OMS engine of the near pod
    engine_bell(w, v.shifted(0, 5.35), bell(35.95, 36.85, 0.16, 0.38), 6);
}

void orbiter_side_tail(PlotWriter& w, const View& v) {
    w.polylines(grid(v(side_pod()), 0.45 * v.scale));  // the pod's own tiles
    w.push_mask(v(side_pod()));
    const Pt le_root{27.2, 5.5}, le_tip{33.6, 13.4}, te_tip{36.1, 13.4}, te_root{37.1, 6.3};
    w.polyline(v(resampled({{27.9, 5.9}, le_root, le_tip, te_tip, te_root, {35.9, 6.0}}, 0.8)));
    // the leading edge's heat-resistant strip
    w.polyline(v(resampled({{27.75, 5.9}, {33.75, 13.3}}, 0.8)));
    // rudder and speed brake, with its panel joints
    const Pt hinge_root{33.3, 6.2}, hinge_tip{35.25, 13.4};
    w.polyline(v(resampled({hinge_root, hinge_tip}, 0.8)));
    for (double z : {7.9, 9.7, 11.5}) {
        const double t = (z - hinge_root.y) / (hinge_tip.y - hinge_root.y);
        const double te = lerp(te_root, te_tip, (z - te_root.y) / (te_tip.y - te_root.y)).x;
        w.polyline(v({{lerp(hinge_root, hinge_tip, t).x, z}, {te, z}}));
    }
    w.pop_mask();
}

// The name on the mid fuselage, at a size that goes with the scale.
constexpr Pt name_at{12.4, 2.55};
double name_cell(const View& v) {
    return 0.14 * v.scale;
}
Polygon name_box(const View& v, const char* name) {
    const double wd = label_width(name, name_cell(v)) / v.scale + 0.5;
    const double ht = label_height(name_cell(v)) / v.scale + 0.5;
    const Pt o = name_at - Pt{0.25, 0.25};
    return {o, o + Pt{wd, 0}, o + Pt{wd, ht}, o + Pt{0, ht}};
}

void orbiter_side_fuselage(PlotWriter& w, const View& v, const char* name) {
    w.polyline(v(side_top()));
    w.polyline(v(side_belly()));
    w.polyline(v(closed(side_pod())));
    w.polyline(v({{base_x, 0.9}, {base_x, 4.85}}));
    w.polyline(v(closed({{34.0, 0.0}, {36.7, 0.2}, {36.7, 0.75}, {base_x, 0.9}})));  // body flap
    // payload bay doors: hinge line, the fore and aft edges and the panel joints
    w.polyline(v(resampled(segment({8.5, 4.35}, {26.6, 4.35}), 1.0)));
    for (int k = 0; k <= 5; ++k) {
        const double x = 8.5 + k * (26.6 - 8.5) / 5;
        w.polyline(v({{x, 4.35}, {x, 5.45}}));
    }
    // frames of the mid fuselage between the tiles and the doors
    const Polygon side_panel{{8.9, 4.35}, {26.2, 4.35}, {26.2, 2.05},
                             {20, 1.98},  {13, 1.65},   {8.9, 1.1}};
    w.polylines(hatch(v(side_panel), 90.0, 1.45 * v.scale, {v(name_box(v, name))}));
    w.cell(name_cell(v), name_cell(v));
    w.label(v(name_at), name);
    // crew hatch and the forward thrusters
    w.circle(v({6.9, 3.0}), 0.5 * v.scale);
    for (double x : {1.2, 1.7, 2.2}) w.rectangle(v({x, 2.35}), 0.3 * v.scale, 0.2 * v.scale);
    for (double x : {33.2, 33.8, 34.4, 35.0})
        w.rectangle(v({x, 5.3}), 0.3 * v.scale, 0.2 * v.scale);
}

void orbiter_side_windows(PlotWriter& w, const View& v) {
    const Pt a{2.7, 3.75}, b{4.3, 4.95};
    const Pt n{0.6 * 0.55, -0.8 * 0.55};  // into the cabin side, across the windscreen
    for (auto [t0, t1] : {std::pair{0.1, 0.46}, std::pair{0.54, 0.9}}) {
        const Pt p0 = lerp(a, b, t0), p1 = lerp(a, b, t1);
        w.polyline(v(closed({p0 + Pt{0.05, -0.07}, p1 + Pt{0.05, -0.07}, p1 + n, p0 + n})));
    }
    w.polyline(v(closed({{4.6, 4.5}, {5.35, 4.95}, {5.35, 4.35}, {4.6, 4.05}})));
    w.polyline(v(closed({{5.55, 5.0}, {6.45, 5.25}, {6.45, 4.6}, {5.55, 4.4}})));
    w.polyline(v(closed({{6.7, 5.5}, {7.3, 5.55}, {7.3, 5.2}, {6.7, 5.15}})));
}

void orbiter_side_wing(PlotWriter& w, const View& v) {
    w.polyline(v(side_wing_top()));
    // the wing tip's section and the leading edge running out to it
    w.polyline(v(closed(join({bezier({29.3, 0.75}, {30.0, 1.25}, {32.0, 1.3}, {33.9, 0.95}, 10),
                              segment({33.9, 0.95}, {33.9, 0.8}),
                              bezier({33.9, 0.8}, {32.0, 0.6}, {30.0, 0.55}, {29.3, 0.75}, 10)}))));
    w.polyline(v(resampled({{19.5, 1.3}, {29.3, 0.8}}, 0.8)));
    w.polyline(v({{32.0, 1.9}, {32.0, 1.22}}));  // elevon hinge
}

// The black tiles of the lower side, with the gear doors left out of the grid.
void orbiter_side_tiles(PlotWriter& w, const View& v) {
    w.polyline(v(side_chine()));
    const Polygon nose_door{{3.3, 0.02}, {6.3, 0.02}, {6.3, 0.32}, {3.3, 0.32}};
    const Polygon main_door{{20.5, 0.02}, {24.6, 0.02}, {24.6, 0.32}, {20.5, 0.32}};
    const Polygon tip{{29.3, 0.5}, {33.9, 0.5}, {33.9, 1.3}, {29.3, 1.3}};
    w.polylines(grid(v(side_black_tiles()), 0.5 * v.scale, {v(nose_door), v(main_door), v(tip)}));
    w.polyline(v(closed(nose_door)));
    w.polyline(v(closed(main_door)));
}

void orbiter_side(PlotWriter& w, const View& v, const char* name) {
    orbiter_side_fuselage(w, v, name);
    orbiter_side_windows(w, v);
    orbiter_side_wing(w, v);
    orbiter_side_tiles(w, v);
    orbiter_side_tail(w, v);
    orbiter_side_engines(w, v);
}

// Planform, (x, y): upper half from the nose tip to the tail on the axis.
Polyline planform_half() {
    return join(
        {bezier({0, 0}, {0, 1.3}, {1.5, 2.45}, {4.5, 2.6}, 14), segment({4.5, 2.6}, {8.5, 2.65}),
         bezier({8.5, 2.65}, {12.0, 2.9}, {16.0, 3.6}, {19.5, 4.5}, 14),
         resampled(segment({19.5, 4.5}, {27.2, 11.55}), 0.8),
         bezier({27.2, 11.55}, {27.6, 11.95}, {28.5, 12.0}, {29.4, 11.95}, 6),
         segment({29.4, 11.95}, {31.8, 11.7}), resampled(segment({31.8, 11.7}, {base_x, 3.3}), 0.8),
         segment({base_x, 3.3}, {base_x, 2.9}), segment({base_x, 2.9}, {36.7, 2.9}),
         segment({36.7, 2.9}, {36.7, 0.0})});
}
Polygon planform() {
    return symmetric_outline(planform_half());
}

// Both halves of something symmetric about the axis.
void both_sides(PlotWriter& w, const View& v, const Polyline& upper) {
    w.polyline(v(upper));
    w.polyline(v(mirrored(upper)));
}

// Elevons, the leading edge's carbon panels and the body flap hinge: seen from above and below.
void planform_controls(PlotWriter& w, const View& v) {
    const Pt hinge_tip{29.7, 11.5}, hinge_root{32.3, 3.4}, te_tip{31.8, 11.7}, te_root{base_x, 3.3};
    both_sides(w, v, resampled({hinge_tip, hinge_root, te_root}, 0.8));
    both_sides(w, v, {lerp(hinge_tip, hinge_root, 0.5), lerp(te_tip, te_root, 0.5)});
    both_sides(w, v, {{base_x, 2.9}, {base_x, -2.9}});
    // leading-edge panels: a line inside the edge and a joint across it every panel
    const Pt a{19.5, 4.5}, b{27.2, 11.55};
    const Pt in{0.45 * 0.675, -0.45 * 0.738};
    both_sides(w, v, resampled({a + in, b + in}, 0.8));
    for (int k = 1; k < 11; ++k)
        both_sides(w, v, {lerp(a, b, k / 11.0), lerp(a, b, k / 11.0) + in});
    both_sides(w, v, ellipse_arc({1.5, 0}, 1.0, 1.9, 95, 180, 10));  // nose cap
}

void orbiter_bottom(PlotWriter& w, const View& v) {
    w.polyline(v(closed(planform())));
    planform_controls(w, v);
    const Polygon nose_door{{3.4, -0.65}, {6.4, -0.65}, {6.4, 0.65}, {3.4, 0.65}};
    const Polygon main_door{{21.3, 2.9}, {25.6, 2.9}, {25.6, 4.7}, {21.3, 4.7}};
    const Polygon umbilical{{31.0, 1.1}, {32.5, 1.1}, {32.5, 2.5}, {31.0, 2.5}};
    std::vector<Polygon> holes{v(nose_door), v(main_door), v(mirrored(main_door)), v(umbilical),
                               v(mirrored(umbilical))};
    w.polylines(grid(v(planform()), 0.45 * v.scale, holes));
    for (const Polygon& h : holes) w.polyline(closed(h));
    w.polyline(v({{3.4, 0}, {6.4, 0}}));  // the two nose gear doors
    both_sides(w, v, {{21.3, 3.8}, {25.6, 3.8}});
    w.circle(v({9.6, 0}), 0.35 * v.scale);  // forward attachment to the tank
}

// The upper side: cabin windows, payload bay doors, pods, tail fin and engines.
void orbiter_top(PlotWriter& w, const View& v) {
    // the fin stands over everything behind it
    const Polyline fin_half = bezier({27.2, 0}, {28.8, 0.5}, {33.5, 0.5}, {37.1, 0.08}, 14);
    const Polygon fin = join({fin_half, {{37.1, 0}}, reversed(mirrored(fin_half))});
    w.polyline(v(closed(fin)));
    w.polyline(v(resampled({{33.3, 0}, {37.1, 0}}, 0.8)));  // split of the speed brake
    w.polyline(v({{33.6, 0}, {36.1, 0}}));
    w.push_mask(v(fin));
    const Polygon pod = join({bezier({26.4, 2.3}, {27.5, 3.3}, {28.5, 3.35}, {30.0, 3.35}, 8),
                              resampled(segment({30.0, 3.35}, {35.95, 3.25}), 0.8),
                              segment({35.95, 3.25}, {35.95, 1.1}),
                              bezier({35.95, 1.1}, {32.0, 1.0}, {28.0, 1.3}, {26.4, 2.3}, 10)});
    for (const Polygon& p : {pod, mirrored(pod)}) {
        w.polyline(v(closed(p)));
        w.push_mask(v(p));
    }
    for (double y : {2.2, -2.2}) engine_bell(w, v.shifted(0, y), bell(35.95, 36.85, 0.16, 0.38), 6);
    const Profile ssme = bell(base_x, orbiter_length, 0.45, 1.15);
    engine_bell(w, v, ssme, 12);
    w.push_mask(v(silhouette(ssme)));
    for (double y : {1.35, -1.35}) engine_bell(w, v.shifted(0, y), ssme, 12);
    for (double y : {1.35, -1.35}) w.push_mask(v.shifted(0, y)(silhouette(ssme)));

    w.polyline(v(closed(planform())));
    planform_controls(w, v);
    both_sides(w, v, resampled({{8.5, 2.65}, {base_x, 2.65}}, 1.0));
    // payload bay doors: the hinges, the middle seam and the panel joints
    both_sides(w, v, resampled({{8.5, 2.3}, {26.6, 2.3}}, 1.0));
    w.polyline(v(resampled({{8.5, 0}, {26.6, 0}}, 1.0)));
    for (int k = 0; k <= 5; ++k) {
        const double x = 8.5 + k * (26.6 - 8.5) / 5;
        w.polyline(v({{x, -2.3}, {x, 2.3}}));
    }
    // windscreen panes and the overhead windows
    for (double y0 : {0.15, 0.85, 1.55}) {
        both_sides(w, v,
                   closed({{2.75 + y0 * 0.35, y0},
                           {4.2, y0 - 0.05},
                           {4.2, y0 + 0.55},
                           {2.95 + (y0 + 0.6) * 0.4, y0 + 0.6}}));
    }
    both_sides(w, v, closed({{5.5, 0.3}, {6.4, 0.3}, {6.4, 0.95}, {5.5, 0.95}}));
    // the wing's upper surface panels
    const Polygon wing{{9.0, 2.75},  {19.5, 4.35}, {27.0, 11.2},
                       {31.4, 11.3}, {32.1, 3.5},  {9.0, 2.75}};
    w.polylines(hatch(v(wing), 90.0, 1.5 * v.scale));
    w.polylines(hatch(v(mirrored(wing)), 90.0, 1.5 * v.scale));
    for (int i = 0; i < 6; ++i) w.pop_mask();
}

// Seen from the front, (y, z).
Polygon front_fuselage() {
    const Polyline half =
        join({segment({0, 0}, {2.3, 0}), bezier({2.3, 0}, {2.6, 0}, {2.65, 0.3}, {2.65, 0.6}, 6),
              resampled(segment({2.65, 0.6}, {2.65, 4.2}), 0.8),
              bezier({2.65, 4.2}, {2.6, 5.2}, {1.6, 5.8}, {0, 5.8}, 12)});
    return join({half, reversed(mirrored_x(half))});
}

void orbiter_front(PlotWriter& w, const View& v) {
    const Polygon body = front_fuselage();
    w.polyline(v(closed(body)));
    // windscreen panes along the cabin's brow, the nose cap and the nose thrusters
    for (int k = -3; k < 3; ++k) {
        const double y0 = k * 0.68 + 0.04, y1 = y0 + 0.6;
        auto brow = [](double y) { return 4.95 - 0.09 * y * y; };
        w.polyline(v(closed(
            {{y0, brow(y0)}, {y1, brow(y1)}, {y1, brow(y1) - 0.75}, {y0, brow(y0) - 0.75}})));
    }
    w.polyline(v(ellipse({0, 1.55}, 1.05, 0.95, 32)));
    w.polyline(v(ellipse({0, 1.55}, 1.7, 1.5, 40)));  // edge of the black nose tiles
    for (double y : {-1.9, -1.6, 1.3, 1.6}) w.rectangle(v({y, 2.7}), 0.2 * v.scale, 0.25 * v.scale);
    w.push_mask(v(body));
    // wings with their dihedral, the pods and the fin behind the cabin
    const Polyline wing =
        closed(join({bezier({2.65, 1.9}, {4.0, 1.55}, {6.0, 1.45}, {11.9, 1.3}, 14),
                     bezier({11.9, 1.3}, {12.05, 1.2}, {12.05, 0.85}, {11.9, 0.75}, 4),
                     resampled(segment({11.9, 0.75}, {2.65, 0.05}), 0.8)}));
    w.polyline(v(wing));
    w.polyline(v(mirrored_x(wing)));
    for (double s : {1.0, -1.0})
        w.polyline(v(resampled({{2.65 * s, 0.95}, {11.9 * s, 1.02}}, 0.8)));
    const Polyline pod = ellipse({2.05, 5.5}, 0.95, 0.62, 32);
    w.polyline(v(pod));
    w.polyline(v(mirrored_x(pod)));
    w.push_mask(v(pod));
    w.push_mask(v(mirrored_x(pod)));
    const Polyline fin{{-0.45, 5.8}, {-0.15, 13.4}, {0.15, 13.4}, {0.45, 5.8}};
    w.polyline(v(resampled(fin, 0.8)));
    w.polyline(v(resampled({{0, 6.5}, {0, 13.4}}, 0.8)));
    for (int i = 0; i < 3; ++i) w.pop_mask();
}

// ---------------------------------------------------------------------------------------------
// External tank and boosters, along the stack's X axis.

constexpr double tank_radius = 4.2;
constexpr double tank_length = 46.9;
constexpr double tank_ogive_end = 12.5, intertank_front = 16.5, intertank_aft = 23.3;
constexpr double booster_nose = 10.2;  // X of the boosters' tips
constexpr double booster_side = 6.8;   // Y of the boosters' axes
constexpr double booster_radius = 1.85;
constexpr double orbiter_nose = 18.0;    // X of the orbiter's nose tip
constexpr double orbiter_belly = 5.3;    // Z of the orbiter's belly
constexpr double feedline_angle = 50.0;  // degrees from the top of the tank

Profile tank_profile() {
    Profile p{{0.0, 0.06}, {1.2, 0.2}};
    p = appended(p, ogive(1.2, tank_ogive_end, 0.38, tank_radius, 40));
    p = appended(p, {{tank_length - 1.3, tank_radius}});
    // the aft dome, an ellipsoid
    p = appended(p, sampled(tank_length - 1.3, tank_length, 10, [](double s) {
                     const double t = (s - (tank_length - 1.3)) / 1.3;
                     return tank_radius * std::sqrt(std::max(0.0, 1.0 - t * t));
                 }));
    return p;
}

Profile booster_profile() {
    Profile p = ogive(0.0, 5.2, 0.12, 1.55, 24);
    p = appended(p, {{7.6, booster_radius}, {41.2, booster_radius}, {44.6, 2.6}});
    return p;
}

// Tank seen from the side or from above: `v` has its origin at the tank's nose tip, on the axis.
void tank_side(PlotWriter& w, const View& v) {
    const Profile p = tank_profile();
    outline(w, v, p);
    for (double s : {1.2, tank_ogive_end, intertank_front, intertank_aft})
        w.polyline(v(hoop(p, s)));
    for (double s : {intertank_front + 0.3, intertank_aft - 0.3, 28.0, 33.5, 39.0, 44.5})
        w.polyline(v(hoop(p, s)));
    // stringers of the intertank, and the shading of the foam along the whole tank
    ribs(w, v, p, intertank_front + 0.3, intertank_aft - 0.3, 18);
    shade(w, v, p, 1.2, tank_length, 8, 7.0);
}

// The oxygen feed line along the side of the tank, from the intertank to the orbiter.
// `a` is the line's height over the tank's axis in the view.
void feedline(PlotWriter& w, const View& v, double a) {
    for (double d : {-0.22, 0.22}) {
        w.polyline(v(join(
            {resampled(segment({intertank_aft, a + d}, {44.6, a + d}), 1.0),
             bezier({44.6, a + d}, {45.6, a + d}, {46.0, a + 1.0}, {46.0, orbiter_belly}, 8)})));
    }
    for (double s = intertank_aft + 1.0; s < 44.6; s += 2.2)
        w.polyline(v({{s, a - 0.34}, {s, a + 0.34}}));
}

void booster_body(PlotWriter& w, const View& v, bool tunnel) {
    const Profile p = booster_profile();
    outline(w, v, p);
    for (double s : {5.2, 7.6, 9.6, 41.2}) w.polyline(v(hoop(p, s)));
    for (double s : {17.5, 25.5, 33.5}) {  // field joints
        w.polyline(v(hoop(p, s)));
        w.polyline(v(hoop(p, s + 0.3)));
    }
    shade(w, v, p, 0.4, 44.6, 7, 9.0);
    ribs(w, v, p, 41.2, 44.6, 14);  // stiffeners of the aft skirt
    if (tunnel) {
        for (double c : {0.86, 0.93}) w.polyline(v(surface_line(p, c, 9.6, 41.2)));
    }
    // separation motors at the nose and in the skirt
    for (double s : {6.0, 6.6}) w.rectangle(v({s, 1.1}), 0.4 * v.scale, 0.25 * v.scale);
    for (double s : {42.0, 42.6}) w.rectangle(v({s, 1.6}), 0.4 * v.scale, 0.25 * v.scale);
    engine_bell(w, v, bell(44.6, 46.2, 1.25, 1.85), 10);
}

// Struts between the tank and the orbiter in side view (stack coordinates).
void attach_struts_side(PlotWriter& w, const View& v) {
    w.polyline(v({{orbiter_nose + 5.6, tank_radius}, {orbiter_nose + 6.6, orbiter_belly}}));
    w.polyline(v({{orbiter_nose + 7.4, tank_radius}, {orbiter_nose + 6.8, orbiter_belly}}));
    w.polyline(v({{43.4, tank_radius}, {44.4, orbiter_belly}, {45.3, tank_radius}}));
    w.polyline(v({{44.4, tank_radius}, {44.4, orbiter_belly}}));
}

// ---------------------------------------------------------------------------------------------
// Sheet furniture.

void scale_bar(PlotWriter& w, Pt at, double units_per_metre, int metres, int step,
               const char* caption) {
    const double len = metres * units_per_metre, h = 12;
    w.polyline({at, at + Pt{len, 0}, at + Pt{len, h}, at + Pt{0, h}, at});
    for (int m = 0; m < metres; m += step) {
        const double x0 = at.x + m * units_per_metre, x1 = at.x + (m + step) * units_per_metre;
        if ((m / step) % 2 == 0) {
            w.polylines(hatch({{x0, at.y}, {x1, at.y}, {x1, at.y + h}, {x0, at.y + h}}, 0.0, 3.0));
        }
        w.polyline({{x1, at.y}, {x1, at.y + h}});
    }
    w.cell(3, 3);
    for (int m = 0; m <= metres; m += step) {
        std::string t = std::to_string(m);
        if (m == metres) t += " m";
        w.label({at.x + m * units_per_metre - 7, at.y - 26}, t);
    }
    w.label({at.x, at.y + h + 14}, caption);
}

// A dimension line with arrow heads and its figure above the middle.
void dimension(PlotWriter& w, Pt a, Pt b, const char* text) {
    const double len = distance(a, b);
    const Pt d = (b - a) * (1.0 / len), n{-d.y, d.x};
    w.polyline({a, b});
    w.polyline({a + d * 18 + n * 5, a, a + d * 18 - n * 5});
    w.polyline({b - d * 18 + n * 5, b, b - d * 18 - n * 5});
    for (const Pt& e : {a, b}) w.polyline({e + n * 14, e - n * 14});
    w.cell(3.5, 3.5);
    const Pt mid = lerp(a, b, 0.5);
    w.label(mid + n * 8 - d * (label_width(text, 3.5) / 2), text);
}

// Numbered callout: a leader from the part to a small circle with the number.
void callout(PlotWriter& w, Pt part, Pt bubble, int number) {
    const double r = 17;
    const Pt d = bubble - part;
    const double len = std::hypot(d.x, d.y);
    w.polyline({part, part + d * ((len - r) / len)});
    w.circle(part, 3);
    w.circle(bubble, r);
    const std::string t = std::to_string(number);
    w.cell(3, 3);
    w.label(bubble - Pt{label_width(t, 3) / 2 - 1.5, 6}, t);
}

// ---------------------------------------------------------------------------------------------
// The sheets.

PlotWriter columbia_sheet() {
    PlotWriter w;
    w.finish();  // the sheet head leaves the pen down at the end of its last rule
    const double s = 35.0;
    const View side{{68, 1440}, s};
    const View bottom{{68, 872}, s};
    orbiter_side(w, side, "KOLUMBIE");
    orbiter_bottom(w, bottom);

    w.command("SA");
    w.cell(3, 3);  // eleven labels share the side view: the smaller lettering keeps them apart
    const Label side_labels[] = {
        {{5.4, 5.5}, {60, 1760}, "PILOTN{I KABINA"},
        {{17.0, 5.45}, {380, 1800}, "DVE}RE N{AKLADOV{EHO PROSTORU"},
        {{30.5, 9.5}, {620, 1890}, "SVISL{A OCASN{I PLOCHA"},
        {{35.6, 12.0}, {1180, 1960}, "SM}EROVKA"},
        {{35.0, 6.1}, {1180, 1710}, "MOTORY OMS"},
        {{36.6, 1.2}, {1180, 1370}, "HLAVN{I MOTORY"},
        {{6.9, 3.0}, {60, 1690}, "VSTUPN{I POKLOP"},
        {{4.8, 0.2}, {60, 1370}, "P}R{I}DOV{Y PODVOZEK"},
        {{14.0, 0.7}, {420, 1370}, "TEPELN{A OCHRANA"},
        {{26.0, 1.9}, {735, 1370}, "K}R{IDLO"},
        {{35.5, 0.6}, {880, 1370}, "TRUPOV{A KLAPKA"},
    };
    for (const Label& l : side_labels) leader_label(w, side, l, 3);
    const Label bottom_labels[] = {
        {{5.0, 0.3}, {60, 1000}, "DV{I}RKA P}R{I}DOV{EHO PODVOZKU"},
        {{23.4, 4.2}, {560, 1250}, "DV{I}RKA HLAVN{IHO PODVOZKU"},
        {{26.5, 10.9}, {1190, 1290}, "N{AB}E}ZN{A HRANA"},
        {{31.0, -9.0}, {1250, 430}, "ELEVONY"},
        {{31.8, -1.8}, {860, 390}, "P}RIPOJEN{I N{ADR}ZE"},
        {{14.0, -2.0}, {300, 560}, "TEPELN{E DLA}ZDICE"},
    };
    for (const Label& l : bottom_labels) leader_label(w, bottom, l, 3);
    w.cell(5, 5);
    w.label({36, 1355 + 570}, "POHLED Z BOKU");
    w.label({36, 1290}, "POHLED ZDOLA");

    w.cell(9, 9);
    w.label({60, 260}, "RAKETOPL{AN KOLUMBIE");
    w.cell(4, 4);
    w.label({62, 215}, "ORBIT{ALN{I STUPE}N - D{ELKA 37,2 m, ROZP}ET{I 23,9 m");
    scale_bar(w, {62, 120}, s, 10, 2, "M}E}R{ITKO");
    w.finish();
    return w;
}

PlotWriter shuttle_sheet() {
    PlotWriter w;
    w.command("IN;");
    w.command("PA;");
    w.rectangle({0, 0}, sheet_width, sheet_height);
    w.rectangle({20, 20}, sheet_width - 40, sheet_height - 40);
    w.polyline({{20, 2020}, {1430, 2020}});

    const double s = 100.0 / 350.0 * 80.0;  // 1:350
    const View top{{85, 1715}, s};
    const View side{{85, 975}, s};
    const View front{{380, 300}, s};

    // Top view: the orbiter over the tank and the boosters.
    const View top_orbiter = top.shifted(orbiter_nose, 0);
    orbiter_top(w, top_orbiter);
    w.push_mask(top_orbiter(planform()));
    for (double y : {booster_side, -booster_side})
        booster_body(w, top.shifted(booster_nose, y), false);
    tank_side(w, top);
    const double fy = (tank_radius + 0.25) * std::sin(radians(feedline_angle));
    for (double d : {-0.22, 0.22})
        w.polyline(top(resampled({{intertank_aft, fy + d}, {44.6, fy + d}}, 1.0)));
    for (double y : {1.0, -1.0}) {  // forward booster beams
        w.polyline(top({{20.0, y * tank_radius}, {20.0, y * (booster_side - booster_radius)}}));
        w.polyline(top({{20.6, y * tank_radius}, {20.6, y * (booster_side - booster_radius)}}));
    }
    w.pop_mask();

    // Side view: the near booster hides the middle of the tank.
    const View side_orbiter = side.shifted(orbiter_nose, orbiter_belly);
    booster_body(w, side.shifted(booster_nose, 0), true);
    w.push_mask(side.shifted(booster_nose, 0)(silhouette(booster_profile())));
    orbiter_side(w, side_orbiter, "SHUTTLE");
    tank_side(w, side);
    feedline(w, side, (tank_radius + 0.25) * std::cos(radians(feedline_angle)));
    attach_struts_side(w, side);
    w.pop_mask();

    // Front view: tank and boosters end on, the orbiter above them.
    orbiter_front(w, front.shifted(0, orbiter_belly));
    for (double r : {0.12, 0.4, 1.3, 2.3, 3.3}) w.circle(front({0, 0}), r * s);
    w.polyline(front(ellipse({0, 0}, tank_radius, tank_radius, 72)));
    w.push_mask(front(ellipse({0, 0}, tank_radius, tank_radius, 72)));
    for (double y : {booster_side, -booster_side}) {
        const Pt c{y, 0};
        for (double r : {0.12, 0.6, 1.1, 1.55}) w.circle(front(c), r * s);
        w.polyline(front(ellipse(c, booster_radius, booster_radius, 48)));
        w.polyline(front(ellipse(c, 2.6, 2.6, 60)));
        for (int k = 0; k < 24; ++k) {
            const double a = radians(k * 15.0);
            const Pt d{std::cos(a), std::sin(a)};
            w.polyline(front({c + d * booster_radius, c + d * 2.6}));
        }
        const double inner = booster_side - booster_radius;
        w.polyline(
            front({{y > 0 ? tank_radius : -tank_radius, 0.35}, {y > 0 ? inner : -inner, 0.35}}));
        w.polyline(
            front({{y > 0 ? tank_radius : -tank_radius, -0.35}, {y > 0 ? inner : -inner, -0.35}}));
    }
    w.pop_mask();
    // the bipod between the tank's top and the orbiter's nose
    for (double y : {-1.2, 1.2}) w.polyline(front({{y * 0.4, tank_radius}, {y, orbiter_belly}}));

    // Dimensions, titles, callouts and the legend.
    dimension(w, side({0, -5.6}), side({booster_nose + 46.2, -5.6}), "56,4 m");
    dimension(w, front({-11.95, -5.3}), front({11.95, -5.3}), "23,9 m");

    w.command("SA");
    w.cell(5, 5);
    w.label({85, 1950}, "POHLED SHORA");
    w.label({85, 1300}, "POHLED Z BOKU");
    w.label({85, 770}, "POHLED ZEP}REDU");
    w.cell(9, 9);
    w.label({725 - label_width("RAKETOPL{AN SHUTTLE", 9) / 2, 2052}, "RAKETOPL{AN SHUTTLE");

    struct Callout {
        const View* view;
        Pt part;
        Pt bubble;
    };
    const Callout callouts[] = {
        {&top, {orbiter_nose + 20, 8}, {700, 1990}},
        {&top, {6, 0}, {190, 1640}},
        {&top, {booster_nose + 7, -booster_side - 1.2}, {330, 1450}},
        {&side, {9, 3.2}, {300, 1130}},
        {&side, {20, 3.8}, {420, 1170}},
        {&side, {34, 3.7}, {600, 1170}},
        {&side, {38, 2.86}, {1000, 1150}},
        {&side, {orbiter_nose + 36.5, orbiter_belly + 3.5}, {1410, 1200}},
        {&side, {orbiter_nose + 36.4, orbiter_belly + 5.4}, {1410, 1300}},
        {&side, {orbiter_nose + 31.0, orbiter_belly + 9.0}, {1000, 1420}},
        {&top, {orbiter_nose + 16, 1.0}, {560, 1960}},
        {&side, {orbiter_nose + 5.0, orbiter_belly + 5.0}, {560, 1300}},
        {&top, {orbiter_nose + 24, -7}, {800, 1450}},
        {&side, {booster_nose + 45.5, -1.0}, {1410, 860}},
        {&side, {orbiter_nose + 26.4, orbiter_belly - 0.4}, {1100, 1300}},
    };
    int n = 0;
    for (const Callout& c : callouts) callout(w, (*c.view)(c.part), c.bubble, ++n);

    const char* legend[] = {
        "RAKETOPL{AN",
        "VN}EJ}S{I N{ADR}Z",
        "POMOCN{E MOTORY NA TUH{E PALIVO",
        "N{ADR}Z KAPALN{EHO KYSL{IKU",
        "MEZIN{ADR}ZOV{A SEKCE",
        "N{ADR}Z KAPALN{EHO VOD{IKU",
        "P}R{IVOD KYSL{IKU",
        "HLAVN{I MOTORY",
        "MOTORY OMS",
        "SVISL{A OCASN{I PLOCHA",
        "N{AKLADOV{Y PROSTOR",
        "PILOTN{I KABINA",
        "K}R{IDLO S ELEVONY",
        "TRYSKA POMOCN{EHO MOTORU",
        "Z{AV}ESY RAKETOPL{ANU",
    };
    w.cell(4, 4);
    w.label({760, 760}, "SOU}C{ASTI STARTOVN{I SESTAVY:");
    w.cell(3.5, 3.5);
    double y = 715;
    n = 0;
    for (const char* text : legend) {
        w.label({760, y}, std::to_string(++n) + ".");
        w.label({810, y}, text);
        y -= 33;
    }
    scale_bar(w, {760, 120}, s, 20, 5, "M}E}R{ITKO 1:350");
    w.command("SS;");
    w.finish();
    return w;
}

bool write_file(const std::string& path, const PlotWriter& w) {
    std::ofstream out(path, std::ios::binary);
    out << w.text();
    out.close();
    if (!out) {
        std::cerr << "make_shuttles: cannot write " << path << "\n";
        return false;
    }
    std::cout << path << ": " << w.text().size() << " bytes, " << w.statements() << " statements\n";
    return true;
}

}  // namespace
}  // namespace shuttle

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_shuttles OUTDIR\n";
        return 2;
    }
    const std::string dir = argv[1];
    try {
        const bool ok = shuttle::write_file(dir + "/columb74.trs", shuttle::columbia_sheet()) &&
                        shuttle::write_file(dir + "/shuttle1.trs", shuttle::shuttle_sheet());
        return ok ? 0 : 1;
    } catch (const std::exception& e) {
        std::cerr << "make_shuttles: " << e.what() << "\n";
        return 1;
    }
}
