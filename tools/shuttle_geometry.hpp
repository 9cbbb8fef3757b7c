// A small plane-geometry kit for the shuttle drawings: points, polylines sampled from arcs and
// Bezier curves, views that map metres of a model onto sheet units, and clipping of polylines
// against polygons (hidden parts, tile grids, hatching).
#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <numbers>
#include <vector>

namespace shuttle {

struct Pt {
    double x = 0.0;
    double y = 0.0;
};

inline Pt operator+(Pt a, Pt b) {
    return {a.x + b.x, a.y + b.y};
}
inline Pt operator-(Pt a, Pt b) {
    return {a.x - b.x, a.y - b.y};
}
inline Pt operator*(Pt a, double k) {
    return {a.x * k, a.y * k};
}
inline Pt lerp(Pt a, Pt b, double t) {
    return a + (b - a) * t;
}
inline double distance(Pt a, Pt b) {
    return std::hypot(b.x - a.x, b.y - a.y);
}

using Polyline = std::vector<Pt>;
using Polygon = std::vector<Pt>;  // closed: the last point joins the first
using Polylines = std::vector<Polyline>;

inline double radians(double degrees) {
    return degrees * std::numbers::pi / 180.0;
}

inline Polyline segment(Pt a, Pt b) {
    return {a, b};
}

// Cubic Bezier curve from p0 to p3, sampled into `pieces` straight pieces.
inline Polyline bezier(Pt p0, Pt p1, Pt p2, Pt p3, int pieces = 16) {
    Polyline out;
    for (int i = 0; i <= pieces; ++i) {
        const double t = static_cast<double>(i) / pieces;
        const double u = 1.0 - t;
        out.push_back(p0 * (u * u * u) + p1 * (3 * u * u * t) + p2 * (3 * u * t * t) +
                      p3 * (t * t * t));
    }
    return out;
}

// Arc of the ellipse around c with half axes rx, ry, from one angle to another (degrees,
// counter-clockwise from the x axis; a smaller end angle runs clockwise).
inline Polyline ellipse_arc(Pt c, double rx, double ry, double from_deg, double to_deg,
                            int pieces = 24) {
    Polyline out;
    for (int i = 0; i <= pieces; ++i) {
        const double a = radians(from_deg + (to_deg - from_deg) * i / pieces);
        out.push_back({c.x + rx * std::cos(a), c.y + ry * std::sin(a)});
    }
    return out;
}

inline Polyline ellipse(Pt c, double rx, double ry, int pieces = 48) {
    return ellipse_arc(c, rx, ry, 0.0, 360.0, pieces);
}

// Joins pieces end to end; a piece that starts where the previous one ended loses its first
// point so that the joint is not visited twice.
inline Polyline join(std::initializer_list<Polyline> pieces) {
    Polyline out;
    for (const Polyline& p : pieces) {
        for (const Pt& q : p) {
            if (!out.empty() && distance(out.back(), q) < 1e-9) continue;
            out.push_back(q);
        }
    }
    return out;
}

inline Polyline closed(Polyline p) {
    if (!p.empty()) p.push_back(p.front());
    return p;
}

inline Polyline reversed(Polyline p) {
    std::reverse(p.begin(), p.end());
    return p;
}

// Mirror image about the x axis (the other half of a symmetric planform or cross-section).
inline Polyline mirrored(const Polyline& p) {
    Polyline out;
    for (const Pt& q : p) out.push_back({q.x, -q.y});
    return out;
}

// Mirror image about the y axis.
inline Polyline mirrored_x(const Polyline& p) {
    Polyline out;
    for (const Pt& q : p) out.push_back({-q.x, q.y});
    return out;
}

// A symmetric outline from its upper half (running from one point on the axis to another).
inline Polygon symmetric_outline(const Polyline& half) {
    return join({half, reversed(mirrored(half))});
}

// Splits long straight pieces so that a pen path is made of short strokes.
inline Polyline resampled(const Polyline& p, double max_step) {
    Polyline out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        if (i > 0) {
            const int n =
                std::max(1, static_cast<int>(std::ceil(distance(p[i - 1], p[i]) / max_step)));
            for (int k = 1; k < n; ++k) out.push_back(lerp(p[i - 1], p[i], double(k) / n));
        }
        out.push_back(p[i]);
    }
    return out;
}

// Even-odd rule: true when q lies inside the polygon.
inline bool inside(const Polygon& poly, Pt q) {
    bool in = false;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt a = poly[i];
        const Pt b = poly[j];
        if ((a.y > q.y) != (b.y > q.y) && q.x < (b.x - a.x) * (q.y - a.y) / (b.y - a.y) + a.x)
            in = !in;
    }
    return in;
}

// Parameters along a -> b where the segment crosses an edge of the polygon.
inline std::vector<double> crossings(Pt a, Pt b, const Polygon& poly) {
    std::vector<double> ts;
    const Pt d = b - a;
    for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Pt e = poly[i] - poly[j];
        const double den = d.x * e.y - d.y * e.x;
        if (std::abs(den) < 1e-12) continue;
        const Pt w = poly[j] - a;
        const double t = (w.x * e.y - w.y * e.x) / den;
        const double u = (w.x * d.y - w.y * d.x) / den;
        if (t > 0.0 && t < 1.0 && u >= 0.0 && u <= 1.0) ts.push_back(t);
    }
    std::sort(ts.begin(), ts.end());
    return ts;
}

// The parts of a polyline inside (keep_inside) or outside the polygon.
inline Polylines clip(const Polyline& line, const Polygon& poly, bool keep_inside) {
    Polylines out;
    Polyline current;
    auto flush = [&] {
        if (current.size() >= 2) out.push_back(current);
        current.clear();
    };
    for (std::size_t i = 1; i < line.size(); ++i) {
        const Pt a = line[i - 1];
        const Pt b = line[i];
        std::vector<double> ts = crossings(a, b, poly);
        ts.insert(ts.begin(), 0.0);
        ts.push_back(1.0);
        for (std::size_t k = 1; k < ts.size(); ++k) {
            if (ts[k] - ts[k - 1] < 1e-9) continue;
            const bool in = inside(poly, lerp(a, b, (ts[k - 1] + ts[k]) / 2));
            if (in == keep_inside) {
                const Pt from = lerp(a, b, ts[k - 1]);
                if (current.empty() || distance(current.back(), from) > 1e-9) {
                    flush();
                    current.push_back(from);
                }
                current.push_back(lerp(a, b, ts[k]));
            } else {
                flush();
            }
        }
    }
    flush();
    return out;
}

inline Polylines clip_all(const Polylines& lines, const Polygon& poly, bool keep_inside) {
    Polylines out;
    for (const Polyline& l : lines) {
        Polylines parts = clip(l, poly, keep_inside);
        out.insert(out.end(), parts.begin(), parts.end());
    }
    return out;
}

// Parallel lines at the given angle and spacing that fill the polygon, with the holes left
// out: hatching, and the rows of a tile grid.
inline Polylines hatch(const Polygon& poly, double angle_deg, double spacing,
                       const std::vector<Polygon>& holes = {}) {
    double lo_x = poly[0].x, hi_x = poly[0].x, lo_y = poly[0].y, hi_y = poly[0].y;
    for (const Pt& q : poly) {
        lo_x = std::min(lo_x, q.x), hi_x = std::max(hi_x, q.x);
        lo_y = std::min(lo_y, q.y), hi_y = std::max(hi_y, q.y);
    }
    const Pt centre{(lo_x + hi_x) / 2, (lo_y + hi_y) / 2};
    const double reach = std::hypot(hi_x - lo_x, hi_y - lo_y) / 2 + spacing;
    const Pt dir{std::cos(radians(angle_deg)), std::sin(radians(angle_deg))};
    const Pt normal{-dir.y, dir.x};
    Polylines lines;
    const int n = static_cast<int>(reach / spacing);
    for (int k = -n; k <= n; ++k) {
        const Pt mid = centre + normal * (k * spacing);
        lines.push_back({mid - dir * reach, mid + dir * reach});
    }
    Polylines out = clip_all(lines, poly, true);
    for (const Polygon& h : holes) out = clip_all(out, h, false);
    return out;
}

// A square grid (two hatchings at right angles) filling the polygon.
inline Polylines grid(const Polygon& poly, double spacing, const std::vector<Polygon>& holes = {},
                      double angle_deg = 0.0) {
    Polylines out = hatch(poly, angle_deg, spacing, holes);
    Polylines cross = hatch(poly, angle_deg + 90.0, spacing, holes);
    out.insert(out.end(), cross.begin(), cross.end());
    return out;
}

// A view: model coordinates in metres (u to the right, v up in the view) to sheet units.
struct View {
    Pt origin;     // sheet point of the model's (0, 0)
    double scale;  // sheet units per metre

    Pt operator()(Pt q) const { return {origin.x + q.x * scale, origin.y + q.y * scale}; }
    Polyline operator()(const Polyline& p) const {
        Polyline out;
        out.reserve(p.size());
        for (const Pt& q : p) out.push_back((*this)(q));
        return out;
    }
    // The same view with the model moved by (du, dv) metres: a part placed in an assembly.
    View shifted(double du, double dv) const { return {(*this)({du, dv}), scale}; }
};

}  // namespace shuttle
