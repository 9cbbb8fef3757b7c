/*
 * Keeps a grid of cells with a cursor, a viewport and a current attribute. write passes bytes to
 * put, which wraps through new_line, and new_line scrolls when the cursor is on the viewport's
 * last row. put and scroll_up leave the generation counter to their callers.
 */
#include "platform/screen.hpp"

#include <algorithm>

#include "platform/codepage.hpp"

namespace trs {

ScreenModel::ScreenModel() = default;

void ScreenModel::set_viewport(int top, int bottom) {
    top_ = std::clamp(top, 1, kScreenRows);
    // Bounded below by the clamped top, so the viewport has at least one row: (10, 5) gives rows
    // 10 to 10.
    bottom_ = std::clamp(bottom, top_, kScreenRows);
    row_ = top_;
    col_ = 1;
    touch();
}

void ScreenModel::clear() {
    for (int r = top_; r <= bottom_; ++r) {
        for (int c = 1; c <= kScreenCols; ++c) cells_[index(r, c)] = Cell{' ', attr_};
    }
    row_ = top_;
    col_ = 1;
    touch();
}

void ScreenModel::locate(int row, int col) {
    row_ = std::clamp(row, 1, kScreenRows);
    col_ = std::clamp(col, 1, kScreenCols);
    touch();
}

void ScreenModel::set_cursor_visible(bool visible) {
    if (cursor_visible_ != visible) touch();
    cursor_visible_ = visible;
}

void ScreenModel::set_colors(int foreground, int background) {
    // Background in bits 4 to 6, foreground in bits 0 to 3: 7 on 5 gives 0x57.
    attr_ = static_cast<std::uint8_t>(((background & 7) << 4) | (foreground & 15));
}

void ScreenModel::put(std::uint8_t ch) {
    // Wrapping waits for the next byte, so filling the last row to column 80 does not scroll yet.
    if (col_ > kScreenCols) new_line();
    cells_[index(row_, col_)] = Cell{ch, attr_};
    ++col_;
}

void ScreenModel::write(std::string_view bytes) {
    for (char c : bytes) put(static_cast<std::uint8_t>(c));
    touch();
}

void ScreenModel::scroll_up() {
    // From the top down, so that each row is copied before it is overwritten.
    for (int r = top_; r < bottom_; ++r) {
        std::copy_n(&cells_[index(r + 1, 1)], kScreenCols, &cells_[index(r, 1)]);
    }
    std::fill_n(&cells_[index(bottom_, 1)], kScreenCols, Cell{' ', attr_});
    ++scrolls_;
}

void ScreenModel::new_line() {
    if (row_ == bottom_) {
        scroll_up();
    } else if (row_ < kScreenRows) {
        ++row_;
    }
    col_ = 1;
    touch();
}

std::string ScreenModel::row_text(int row) const {
    std::string bytes;
    for (int c = 1; c <= kScreenCols; ++c) bytes.push_back(static_cast<char>(at(row, c).ch));
    // In a blank row the search gives npos, and npos + 1 wraps to 0, which erases everything.
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return codepage::to_utf8(bytes);
}

std::string ScreenModel::text() const {
    std::string out;
    for (int r = 1; r <= kScreenRows; ++r) {
        out += row_text(r);
        if (r < kScreenRows) out += '\n';
    }
    return out;
}

std::string ScreenModel::row_attributes(int row) const {
    std::string out;
    for (int c = 1; c <= kScreenCols; ++c) {
        const auto a = at(row, c).attr;
        out.push_back(a == kNormalAttr ? '.' : a == kHighlightAttr ? 'H' : '?');
    }
    return out;
}

}  // namespace trs
