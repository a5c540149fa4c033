#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "calculator/FuelFigures.h"
#include "numbers/BitCast.h"

namespace davururi {
namespace {

std::uint32_t bitsOf(float value) {
    return bitCast<std::uint32_t>(value);
}

struct FiguresCase {
    EnteredQuantities quantities;
    // Binary32 bits of kmPerLitre, litresPer100Km, milesPerGallon, costPerKm, costPerMile.
    std::uint32_t bits[5];
};

void PrintTo(const FiguresCase& c, std::ostream* out) {
    *out << c.quantities.litres << " litres, " << c.quantities.kilometers << " km, cost "
         << c.quantities.cost;
}

class FuelFiguresBitsTest : public ::testing::TestWithParam<FiguresCase> {};

TEST_P(FuelFiguresBitsTest, MatchesExtendedEvaluationBitForBit) {
    const FuelFigures figures = computeFigures(GetParam().quantities);
    const auto& bits = GetParam().bits;
    EXPECT_EQ(bitsOf(figures.kmPerLitre), bits[0]);
    EXPECT_EQ(bitsOf(figures.litresPer100Km), bits[1]);
    EXPECT_EQ(bitsOf(figures.milesPerGallon), bits[2]);
    EXPECT_EQ(bitsOf(figures.costPerKm), bits[3]);
    EXPECT_EQ(bitsOf(figures.costPerMile), bits[4]);
}

INSTANTIATE_TEST_SUITE_P(
    Quantities, FuelFiguresBitsTest,
    ::testing::Values(
        // 5, 20, 14.123587 (binary32 arithmetic throughout would give 14.123588, 0x4161FA37),
        // 0.30000001 and 0.48280412.
        FiguresCase{{2.0f, 10.0f, 3.0f},
                    {0x40A00000u, 0x41A00000u, 0x4161FA36u, 0x3E99999Au, 0x3EF7321Au}},
        // The cost per mile from the stored cost per kilometer is 0x3E8D4134; from the unstored
        // extended quotient it would be 0x3E8D4133. Miles per gallon kept in binary32 between
        // the operations would be 21.970022 instead of 21.970024.
        FiguresCase{{45.0f, 350.0f, 60.0f},
                    {0x40F8E38Eu, 0x414DB6DBu, 0x41AFC29Cu, 0x3E2F8AF9u, 0x3E8D4134u}},
        // Litres per 100 kilometers rounded to binary32 after the product would be 80.950005
        // (shown 80.95 instead of 80.94), 1.345 (1.35 instead of 1.34) and 13.045 (13.05
        // instead of 13.04); miles per gallon in binary32, 210.01616 in the second.
        FiguresCase{{10.45f, 12.91f, 14.5f},
                    {0x3F9E21CFu, 0x42A1E3D7u, 0x405F56D5u, 0x3F8FC3B8u, 0x3FE75DF5u}},
        FiguresCase{{12.62f, 938.29f, 19.99f},
                    {0x4294B2EAu, 0x3FAC28F5u, 0x43520424u, 0x3CAE8739u, 0x3D0C7030u}},
        FiguresCase{{18.64f, 142.89f, 27.3f},
                    {0x40F54E03u, 0x4150B851u, 0x41AD3AA9u, 0x3E43A433u, 0x3E9D6D6Eu}}));

// The kilometers per litre, the cost per kilometer and the cost per mile are each one division
// of two binary32 values: its extended quotient rounded to binary32 is the binary32 quotient
// itself (64 bits of significand are more than twice 24 and 2), so no case tells those three
// apart from a binary32 division; the cases above pin their bits all the same.

TEST(FuelFiguresTest, NoCostGivesZeroCosts) {
    const FuelFigures figures = computeFigures({2.0f, 10.0f, 0.0f});
    EXPECT_EQ(bitsOf(figures.costPerKm), 0u);
    EXPECT_EQ(bitsOf(figures.costPerMile), 0u);
    EXPECT_EQ(figures.kmPerLitre, 5.0f);
}

// A cost per kilometer that underflows is stored as zero, keeping its sign, before the cost per
// mile is formed from it: -1E-45 over 3 is -0, and -0 over the miles per kilometer is -0 too,
// not the tiny negative a register that kept the unrounded quotient would give (shown $-0.00).
TEST(FuelFiguresTest, UnderflowingCostPerKilometerIsStoredBeforeTheCostPerMile) {
    const FuelFigures figures = computeFigures({-2.0f, 3.0f, -1e-45f});
    EXPECT_EQ(bitsOf(figures.costPerKm), 0x80000000u);
    EXPECT_EQ(bitsOf(figures.costPerMile), 0x80000000u);
}

// What each figure is when it cannot be formed: an infinity (a non-zero value over zero, or a
// quotient beyond the binary32 range), NaN (zero over zero), or an ordinary finite value.
enum class Outcome { Finite, Infinite, NaN };

Outcome outcomeOf(float value) {
    if (std::isnan(value)) return Outcome::NaN;
    return std::isinf(value) ? Outcome::Infinite : Outcome::Finite;
}

struct UnformedCase {
    const char* name;
    EnteredQuantities quantities;
    Outcome kmPerLitre, litresPer100Km, milesPerGallon, costPerKm, costPerMile;
};

void PrintTo(const UnformedCase& c, std::ostream* out) {
    *out << c.name;
}

class FuelFiguresUnformedTest : public ::testing::TestWithParam<UnformedCase> {};

TEST_P(FuelFiguresUnformedTest, KeepsWhatIeeeGives) {
    const UnformedCase& c = GetParam();
    const FuelFigures figures = computeFigures(c.quantities);
    EXPECT_EQ(outcomeOf(figures.kmPerLitre), c.kmPerLitre);
    EXPECT_EQ(outcomeOf(figures.litresPer100Km), c.litresPer100Km);
    EXPECT_EQ(outcomeOf(figures.milesPerGallon), c.milesPerGallon);
    EXPECT_EQ(outcomeOf(figures.costPerKm), c.costPerKm);
    EXPECT_EQ(outcomeOf(figures.costPerMile), c.costPerMile);
}

using enum Outcome;

INSTANTIATE_TEST_SUITE_P(
    Quantities, FuelFiguresUnformedTest,
    ::testing::Values(
        UnformedCase{"NoLitres", {0.0f, 10.0f, 3.0f}, Infinite, Finite, Infinite, Finite, Finite},
        UnformedCase{
            "NoKilometers", {2.0f, 0.0f, 3.0f}, Finite, Infinite, Finite, Infinite, Infinite},
        UnformedCase{"Neither", {0.0f, 0.0f, 3.0f}, NaN, NaN, NaN, Infinite, Infinite},
        UnformedCase{"NothingAtAll", {0.0f, 0.0f, 0.0f}, NaN, NaN, NaN, NaN, NaN},
        // 1E60 kilometers per litre lies beyond binary32 only once it is stored; the litres per
        // 100 kilometers, 1E-58, vanish to zero.
        UnformedCase{
            "BeyondRange", {1e-30f, 1e30f, 3.0f}, Infinite, Finite, Infinite, Finite, Finite}),
    [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace davururi
