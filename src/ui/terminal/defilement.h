#pragma once
// The scroll bars of the list and of the text boxes.
#include <final/final.h>

#include <algorithm>

namespace ui::terminal {

// The new first row (or column) after a scroll bar's move: page rows (columns) are
// shown of total, from position.
inline size_t defiler(const finalcut::FScrollbar& barre, size_t position, size_t page, size_t total) {
  long p = static_cast<long>(position);
  using T = finalcut::FScrollbar::ScrollType;
  switch (barre.getScrollType()) {
    case T::Jump: p = barre.getValue(); break;
    case T::StepBackward: --p; break;
    case T::StepForward: ++p; break;
    case T::PageBackward: p -= static_cast<long>(page); break;
    case T::PageForward: p += static_cast<long>(page); break;
    case T::WheelUp: p -= 3; break;
    case T::WheelDown: p += 3; break;
    default: break;
  }
  return static_cast<size_t>(std::clamp(p, 0L, static_cast<long>(total > page ? total - page : 0)));
}

}  // namespace ui::terminal
