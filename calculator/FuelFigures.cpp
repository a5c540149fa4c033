/*
 * Derives the five figures from the entered quantities, computing in Extended and narrowing to
 * float when a figure is stored. Divisors are not checked here; CalculationCycle tests each figure
 * for being finite before laying it out.
 */
#include "calculator/FuelFigures.h"

#include "numbers/Extended.h"

namespace davururi {

namespace {

Extended widened(float value) {
    return Extended::fromFloat(value);
}

}  // namespace

FuelFigures computeFigures(const EnteredQuantities& quantities) {
    const Extended litres = widened(quantities.litres);
    const Extended kilometers = widened(quantities.kilometers);
    const Extended cost = widened(quantities.cost);
    const Extended milesPerKilometer = widened(MILES_PER_KILOMETER);

    FuelFigures figures;
    figures.kmPerLitre = (kilometers / litres).toFloat();
    figures.litresPer100Km = ((litres * widened(PER_HUNDRED_KILOMETERS)) / kilometers).toFloat();
    // Litres are turned into gallons before the division, and the kilometers per gallon are then
    // scaled to miles. Regrouping these operations can change the rounding.
    figures.milesPerGallon =
        ((kilometers / (widened(GALLONS_PER_LITRE) * litres)) * milesPerKilometer).toFloat();
    figures.costPerKm = (cost / kilometers).toFloat();
    // From the stored cost per kilometer, not from the extended quotient.
    figures.costPerMile = (widened(figures.costPerKm) / milesPerKilometer).toFloat();
    return figures;
}

}  // namespace davururi
