#pragma once

#include <cstdint>

#include "numbers/BitCast.h"

namespace davururi {

// Imperial gallons in one litre, 0.219976 (not 0.219969): the system has always used this
// rounding, so it is kept by its binary32 bits for figures that match to the last digit.
inline constexpr float GALLONS_PER_LITRE = bitCast<float>(0x3E614163u);
// Miles in one kilometer, 0.62137 (not 0.621371), kept by its bits for the same reason.
inline constexpr float MILES_PER_KILOMETER = bitCast<float>(0x3F1F121Bu);
// Litres per 100 kilometers scales the litres per kilometer by this.
inline constexpr float PER_HUNDRED_KILOMETERS = 100.0f;

// What the user typed for the current cycle.
struct EnteredQuantities {
    float litres = 0.0f;
    float kilometers = 0.0f;
    float cost = 0.0f;
};

// The five figures of a confirmed cycle. A figure that cannot be formed (a zero divisor, or a
// quotient beyond the binary32 range) holds the infinity or NaN that IEEE 754 gives.
struct FuelFigures {
    float kmPerLitre = 0.0f;
    float litresPer100Km = 0.0f;
    float milesPerGallon = 0.0f;
    float costPerKm = 0.0f;
    float costPerMile = 0.0f;
};

// Every operation is evaluated in extended precision on the exactly widened operands, in the
// order written; a figure is rounded to binary32 only when it is stored.
FuelFigures computeFigures(const EnteredQuantities& quantities);

}  // namespace davururi
