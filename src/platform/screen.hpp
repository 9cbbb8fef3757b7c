// The 80 x 25 text screen as bytes and attributes. The terminal only shows this model.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace trs {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenCols = 80;
inline constexpr std::uint8_t kNormalAttr = 0x07;     // light grey on black
inline constexpr std::uint8_t kHighlightAttr = 0x57;  // light grey on magenta

struct Cell {
    std::uint8_t ch = ' ';
    std::uint8_t attr = kNormalAttr;
    bool operator==(const Cell&) const = default;
};

class ScreenModel {
public:
    ScreenModel();

    // Only rows top..bottom scroll; the cursor goes to column 1 of `top`.
    void set_viewport(int top, int bottom);
    void set_full_viewport() { set_viewport(1, kScreenRows); }
    int viewport_top() const { return top_; }
    int viewport_bottom() const { return bottom_; }

    // The viewport's rows become blanks in the current colours; cursor to its top-left.
    void clear();

    void locate(int row, int col);
    void set_cursor_visible(bool visible);
    // Only the low three bits of the background reach the attribute.
    void set_colors(int foreground, int background);
    std::uint8_t attribute() const { return attr_; }

    // Bytes at the cursor; past column 80 the text goes on at column 1 of the next row.
    void write(std::string_view bytes);
    // Column 1 of the next row; on the viewport's last row the viewport scrolls up by one.
    void new_line();

    int cursor_row() const { return row_; }
    // 1 to 80; 81 while a full row waits for its wrap.
    int cursor_col() const { return col_; }
    bool cursor_visible() const { return cursor_visible_; }

    const Cell& at(int row, int col) const { return cells_[index(row, col)]; }
    // How many times the viewport has scrolled since the model was made.
    std::uint64_t scroll_count() const { return scrolls_; }
    // Changes with every visible change (cells, cursor), so a view can skip idle refreshes.
    std::uint64_t generation() const { return generation_; }

    // One row as UTF-8, trailing blanks removed.
    std::string row_text(int row) const;
    // All 25 rows joined by '\n', trailing blanks of each row removed.
    std::string text() const;
    // One row's attributes: '.' normal, 'H' highlight, '?' any other.
    std::string row_attributes(int row) const;

private:
    static std::size_t index(int row, int col) {
        return static_cast<std::size_t>((row - 1) * kScreenCols + (col - 1));
    }
    void put(std::uint8_t ch);
    void scroll_up();
    void touch() { ++generation_; }

    std::array<Cell, kScreenRows * kScreenCols> cells_{};
    int top_ = 1;
    int bottom_ = kScreenRows;
    int row_ = 1;
    int col_ = 1;
    bool cursor_visible_ = true;
    std::uint8_t attr_ = kNormalAttr;
    std::uint64_t scrolls_ = 0;
    std::uint64_t generation_ = 0;
};

}  // namespace trs
