#pragma once
// The rows a label shows, apart from the toolkit: its caption's own line breaks, and each
// line wrapped within the label's width.
#include <cstddef>
#include <string_view>
#include <vector>

namespace ui {

// A line ends at CR LF, at a lone CR or at a lone LF. A line wider than largeur wraps at
// its last blank that fits (the blank is not shown), when the word after it fits a row of
// its own; a run without blanks wider than the row is cut anywhere, and fills the row it
// starts on. An empty caption gives one empty row. largeur 0: the lines as they are.
std::vector<std::string_view> Rangees_etiquette(std::string_view legende, size_t largeur);

}  // namespace ui
