/*
 * Passes plot events to the newest sheet's picture and raises that sheet's version when ink is
 * added.
 */
#include "virtual/sheet_book.hpp"

namespace trs::vplot {

SheetBook::SheetBook() {
    sheets_.push_back({std::make_unique<SvgSheet>(), 0});
}

void SheetBook::initialize() {
    if (!current().picture->empty()) sheets_.push_back({std::make_unique<SvgSheet>(), 0});
    current().picture->initialize();
    down_ = false;
}

void SheetBook::pen(bool down) {
    current().picture->pen(down);
    // Lowering alone counts, since it already leaves a dot in the picture.
    if (down && !down_) ++current().version;
    down_ = down;
}

void SheetBook::move_to(Point to) {
    current().picture->move_to(to);
    if (down_) ++current().version;
}

}  // namespace trs::vplot
