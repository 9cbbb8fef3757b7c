#include "platform/hershey_font.hpp"

// the library's header declares its C functions without C linkage
extern "C" {
#include <hersheyfont.h>
}

#include <array>
#include <filesystem>
#include <optional>
#include <system_error>

namespace trs {
namespace {

constexpr const char* kFontDir = "/usr/share/hershey-fonts/";

class HersheyFont : public vplot::StrokeFont {
  public:
    explicit HersheyFont(hershey_font& font) {
        for (unsigned c = 32; c < 127; ++c) {
            const hershey_glyph* g = hershey_font_glyph(&font, static_cast<unsigned char>(c));
            if (g == nullptr || g->glyphnum == 0) continue;
            vplot::Glyph glyph;
            glyph.left = 0;
            glyph.right = g->width;
            for (const hershey_path* p = g->paths; p != nullptr; p = p->next) {
                std::vector<vplot::Point> stroke;
                stroke.reserve(p->nverts);
                for (unsigned short i = 0; i < p->nverts; ++i) {
                    stroke.push_back(
                        {static_cast<double>(p->verts[i].x), static_cast<double>(p->verts[i].y)});
                }
                glyph.strokes.push_back(std::move(stroke));
            }
            glyphs_[c] = std::move(glyph);
        }
        // the capitals' height is the top of the "H"
        if (const auto& h = glyphs_['H']) {
            for (const auto& s : h->strokes) {
                for (vplot::Point p : s) cap_height_ = std::max(cap_height_, p.y);
            }
        }
        if (cap_height_ <= 0) cap_height_ = 21.0;  // the Hershey fonts' usual capital height
    }

    const vplot::Glyph* glyph(std::uint32_t code) const override {
        if (code >= glyphs_.size() || !glyphs_[code]) return nullptr;
        return &*glyphs_[code];
    }
    double cap_height() const override { return cap_height_; }

  private:
    std::array<std::optional<vplot::Glyph>, 128> glyphs_;
    double cap_height_ = 0.0;
};

}  // namespace

std::unique_ptr<vplot::StrokeFont> load_hershey_font(const std::string& name) {
    // A bare name is looked up where Debian installs the fonts; the check keeps a directory or
    // a device from being handed to the library's reader.
    std::string path = name;
    if (name.find('/') == std::string::npos) path = kFontDir + name + ".jhf";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return nullptr;
    hershey_font* font = hershey_jhf_font_load(path.c_str());
    if (font == nullptr) return nullptr;
    auto result = std::make_unique<HersheyFont>(*font);
    hershey_font_free(font);
    return result;
}

}  // namespace trs
