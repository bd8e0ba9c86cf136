#pragma once

#include <cmath>

namespace lv {

// Rounds to the nearest whole number; a value exactly halfway goes to the even
// neighbour (2.5 gives 2, -1.5 gives -2), as the program's arithmetic always has.
inline long long roundHalfEven(double value)
{
    const double down = std::floor(value);
    const double rest = value - down;
    long long result = static_cast<long long>(down);
    if (rest > 0.5 || (rest == 0.5 && result % 2 != 0))
        ++result;
    return result;
}

} // namespace lv
