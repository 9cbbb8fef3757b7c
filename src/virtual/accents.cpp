/*
 * Maps Czech letters to a base letter with an accent and back through one table, and builds the
 * accented glyph from the plain one. Both lookups scan the same entries, so a letter added there
 * works in both directions. The drawing does not consult the table and puts its accent on whatever
 * base glyph it is given, sized by the cap height.
 */
#include "virtual/accents.hpp"

#include <algorithm>
#include <array>
#include <limits>

namespace trs::vplot {
namespace {

struct Letter {
    char base;
    Accent accent;
    char32_t composed;
};

// No pair and no composed letter occurs twice, so the first match is the only one. The U with a
// ring is not listed, and split_accented therefore returns nothing for it.
constexpr std::array<Letter, 28> kLetters{{
    {'A', Accent::acute, U'\u00C1'}, {'E', Accent::acute, U'\u00C9'},
    {'I', Accent::acute, U'\u00CD'}, {'O', Accent::acute, U'\u00D3'},
    {'U', Accent::acute, U'\u00DA'}, {'Y', Accent::acute, U'\u00DD'},
    {'a', Accent::acute, U'\u00E1'}, {'e', Accent::acute, U'\u00E9'},
    {'i', Accent::acute, U'\u00ED'}, {'o', Accent::acute, U'\u00F3'},
    {'u', Accent::acute, U'\u00FA'}, {'y', Accent::acute, U'\u00FD'},
    {'C', Accent::caron, U'\u010C'}, {'c', Accent::caron, U'\u010D'},
    {'D', Accent::caron, U'\u010E'}, {'d', Accent::caron, U'\u010F'},
    {'E', Accent::caron, U'\u011A'}, {'e', Accent::caron, U'\u011B'},
    {'N', Accent::caron, U'\u0147'}, {'n', Accent::caron, U'\u0148'},
    {'R', Accent::caron, U'\u0158'}, {'r', Accent::caron, U'\u0159'},
    {'S', Accent::caron, U'\u0160'}, {'s', Accent::caron, U'\u0161'},
    {'T', Accent::caron, U'\u0164'}, {'t', Accent::caron, U'\u0165'},
    {'Z', Accent::caron, U'\u017D'}, {'z', Accent::caron, U'\u017E'},
}};

}  // namespace

char32_t accented_letter(std::uint32_t base, Accent accent) {
    for (const Letter& l : kLetters) {
        if (static_cast<std::uint32_t>(l.base) == base && l.accent == accent) return l.composed;
    }
    return 0;
}

std::optional<std::pair<std::uint32_t, Accent>> split_accented(char32_t letter) {
    for (const Letter& l : kLetters) {
        if (l.composed == letter) {
            return std::pair{static_cast<std::uint32_t>(static_cast<unsigned char>(l.base)),
                             l.accent};
        }
    }
    return std::nullopt;
}

Glyph compose_accent(const Glyph& base, std::uint32_t base_letter, Accent accent,
                     double cap_height) {
    Glyph g = base;
    if (accent == Accent::none) return g;
    const double c = cap_height;
    if (base_letter == 'i' || base_letter == 'j') {
        // the dot would sit where the acute goes
        std::erase_if(g.strokes, [c](const std::vector<Point>& s) {
            return std::all_of(s.begin(), s.end(), [c](Point p) { return p.y > c / 2; });
        });
    }
    // The limits start inside out, so the first point replaces them; a top left untouched means
    // that there were no points.
    double min_x = std::numeric_limits<double>::max();
    double max_x = std::numeric_limits<double>::lowest();
    double top = std::numeric_limits<double>::lowest();
    for (const auto& s : g.strokes) {
        for (Point p : s) {
            min_x = std::min(min_x, p.x);
            max_x = std::max(max_x, p.x);
            top = std::max(top, p.y);
        }
    }
    if (top == std::numeric_limits<double>::lowest()) {  // a glyph without strokes
        min_x = max_x = (g.left + g.right) / 2.0;
        top = 0.65 * c;
    }
    const double mid = (min_x + max_x) / 2;
    const double gap = 0.12 * c;
    const double high = 0.22 * c;
    if (accent == Accent::acute) {
        // With c = 10, top = 10 and mid = 3 the stroke runs from (2.2, 11.2) to (4.2, 13.4).
        g.strokes.push_back({{mid - 0.08 * c, top + gap}, {mid + 0.12 * c, top + gap + high}});
    } else if (base_letter == 'd' || base_letter == 't') {
        // Measured from the right edge of the strokes, not their middle, so the mark clears the
        // tall stem.
        const double x = max_x + 0.12 * c;
        g.strokes.push_back({{x + 0.06 * c, top + 0.02 * c}, {x - 0.02 * c, top - 0.2 * c}});
    } else {
        g.strokes.push_back({{mid - 0.15 * c, top + gap + high},
                             {mid, top + gap},
                             {mid + 0.15 * c, top + gap + high}});
    }
    // left and right are still those of the base glyph, so a label centres the accented letter
    // just like the plain one.
    return g;
}

}  // namespace trs::vplot
