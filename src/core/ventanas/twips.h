#pragma once
// Las medidas de las ventanas se piensan en twips, como en sus planos: 15 twips son un píxel.

namespace rvx {

constexpr int Pixeles(int twips) { return twips / 15; }

}  // namespace rvx
