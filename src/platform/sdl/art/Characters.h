// The monkeys' parts that other pictures reuse.
#pragma once

#include <cairo.h>

namespace mb::art {

// The local monkey's laughing head, about 160 x 130 design units around (cx, cy).
void HappyMonkeyHead(cairo_t* cr, double cx, double cy);

}  // namespace mb::art
