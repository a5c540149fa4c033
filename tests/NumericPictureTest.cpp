/*
 * Checks the two halves of picture formatting: NumericPicture::parse, which turns a text such as
 * "$##.##" into prefix, integer positions, grouping and decimals, and formatNumber, which lays out
 * a float by those fields. The layout tests send tables of values through one helper that formats
 * each under the same three pictures. A value too wide for its field is marked with "%" and, when
 * much too wide, shown in exponent form. The remaining tests cover refused values and refused
 * pictures.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/NumericPicture.h"

namespace davururi {
namespace {

// The expected texts show each blank as a middle dot so that the columns can be counted.
std::string withBlanks(std::string_view shown) {
    constexpr std::string_view MIDDLE_DOT = "\u00B7";
    std::string text;
    for (std::size_t i = 0; i < shown.size();) {
        if (shown.substr(i, MIDDLE_DOT.size()) == MIDDLE_DOT) {
            text += ' ';
            // The dot takes more than one byte in UTF-8, so the whole sequence is skipped for one
            // blank; stepping by a single byte would leave a stray byte in the text.
            i += MIDDLE_DOT.size();
        } else {
            text += shown[i++];
        }
    }
    return text;
}

// One value with its expected text under three pictures, whose fields are 6, 6 and 8 characters
// wide.
struct Layout {
    float value;
    std::string_view plain;    // "###.##"
    std::string_view dollar;   // "$##.##"
    std::string_view grouped;  // "#,###.##"
};

void expectLayouts(const std::vector<Layout>& layouts) {
    const NumericPicture plain = NumericPicture::parse("###.##");
    const NumericPicture dollar = NumericPicture::parse("$##.##");
    const NumericPicture grouped = NumericPicture::parse("#,###.##");
    for (const Layout& layout : layouts) {
        // Three checks share each row, so a failure names the value it belongs to.
        SCOPED_TRACE(testing::Message() << "value " << layout.value);
        EXPECT_EQ(formatNumber(plain, layout.value), withBlanks(layout.plain));
        EXPECT_EQ(formatNumber(dollar, layout.value), withBlanks(layout.dollar));
        EXPECT_EQ(formatNumber(grouped, layout.value), withBlanks(layout.grouped));
    }
}

// In the plain and grouped columns the full form may run four characters past the field: 1234567
// takes 10 characters for a field of 6 and stays, while its negative takes 11 and goes to exponent
// form. That form keeps one integer position for the sign, which leaves "###.##" two digits before
// the point, and it drops the commas. A minus sign also takes a position, so -14.53 fits "###.##"
// but not "$##.##".
TEST(FormatNumberTest, LaysOutTheReferenceValues) {
    expectLayouts({
        {0.0f, "··0.00", "$·0.00", "····0.00"},
        {-0.0f, "··0.00", "$·0.00", "····0.00"},
        {0.004999f, "··0.00", "$·0.00", "····0.00"},
        {0.005f, "··0.00", "$·0.00", "····0.00"},
        {0.125f, "··0.13", "$·0.13", "····0.13"},
        {0.5f, "··0.50", "$·0.50", "····0.50"},
        {1.5f, "··1.50", "$·1.50", "····1.50"},
        {14.53f, "·14.53", "$14.53", "···14.53"},
        {99.995f, "100.00", "$%100.00", "··100.00"},
        {999.99f, "999.99", "$%999.99", "··999.99"},
        {999.996f, "%1000.00", "$%1000.00", "1,000.00"},
        {1000.0f, "%1000.00", "$%1000.00", "1,000.00"},
        {1234.567f, "%1234.57", "$%1234.57", "1,234.57"},
        {9999.996f, "%10000.00", "$%10000.00", "%10,000.00"},
        {12345.6f, "%12345.60", "$%12345.60", "%12,345.60"},
        {1234567.0f, "%1234567.00", "$%·1.23E+06", "%1,234,567.00"},
        {1234567.875f, "%1234567.88", "$%·1.23E+06", "%1,234,567.88"},
        {12345678.0f, "%·12.35E+06", "$%·1.23E+07", "%·1234.57E+04"},
        {3.4E38f, "%·34.00E+37", "$%·3.40E+38", "%·3400.00E+35"},
        {-0.001f, "·-0.00", "$-0.00", "···-0.00"},
        {-1.5f, "·-1.50", "$-1.50", "···-1.50"},
        {-14.53f, "-14.53", "$%-14.53", "··-14.53"},
        {-999.99f, "%-999.99", "$%-999.99", "·-999.99"},
        {-1000.0f, "%-1000.00", "$%-1000.00", "%-1,000.00"},
        {-1234567.0f, "%-12.35E+05", "$%-1.23E+06", "%-1234.57E+03"},
        {-1234567.875f, "%-12.35E+05", "$%-1.23E+06", "%-1234.57E+03"},
    });
}

// The exact stored value decides, not the decimal that was written. Multiplying 2.675f by 100 in
// float arithmetic would give exactly 267.5 and so 2.68, where 2.67 is right.
TEST(FormatNumberTest, RoundsTheStoredValueWithExactHalvesAwayFromZero) {
    expectLayouts({
        // Stored just below the decimal shown: 2.67499995..., 0.01499999..., 1.00499999...
        {2.675f, "··2.67", "$·2.67", "····2.67"},
        {0.015f, "··0.01", "$·0.01", "····0.01"},
        {1.005f, "··1.00", "$·1.00", "····1.00"},
        // Exact halves, where rounding half to even would go down instead.
        {0.625f, "··0.63", "$·0.63", "····0.63"},
        {1.125f, "··1.13", "$·1.13", "····1.13"},
        {-0.625f, "·-0.63", "$-0.63", "···-0.63"},
    });
}

// The three pictures leave 4, 3 and 6 significant digits. 12345650 thus becomes 12.35E+06,
// 1.23E+07 and, with its exact half rounded up, 1234.57E+04.
TEST(FormatNumberTest, RoundsTheExponentFormToItsSignificantDigits) {
    expectLayouts({
        // Exactly halfway at the fourth and at the sixth significant digit.
        {12345000.0f, "%·12.35E+06", "$%·1.23E+07", "%·1234.50E+04"},
        {12345650.0f, "%·12.35E+06", "$%·1.23E+07", "%·1234.57E+04"},
        // 9999|5000 carries into a fifth digit, which moves the exponent.
        {99995000.0f, "%·10.00E+07", "$%·1.00E+08", "%·9999.50E+04"},
        {99994992.0f, "%·99.99E+06", "$%·1.00E+08", "%·9999.50E+04"},
        {-99995000.0f, "%-10.00E+07", "$%-1.00E+08", "%-9999.50E+04"},
    });
}

// A negative value that rounds to nothing keeps its minus sign, unlike -0.0f in the reference
// table, which shows none.
TEST(FormatNumberTest, LaysOutTheExtremeMagnitudes) {
    constexpr float LARGEST = std::numeric_limits<float>::max();
    constexpr float SMALLEST = std::numeric_limits<float>::denorm_min();
    expectLayouts({
        {LARGEST, "%·34.03E+37", "$%·3.40E+38", "%·3402.82E+35"},
        {-LARGEST, "%-34.03E+37", "$%-3.40E+38", "%-3402.82E+35"},
        {SMALLEST, "··0.00", "$·0.00", "····0.00"},
        {-SMALLEST, "·-0.00", "$-0.00", "···-0.00"},
    });
}

TEST(FormatNumberTest, WidestFieldsKeepEveryDigit) {
    // Twenty-two decimals still show nothing of the smallest subnormal (about 1.4E-45), while
    // twenty-one integer positions hold the exponent form of the largest float.
    EXPECT_EQ(formatNumber(NumericPicture::parse("#.######################"),
                           std::numeric_limits<float>::denorm_min()),
              "0.0000000000000000000000");
    // One of the 21 positions goes to the sign, so 20 digits stand before the point and 2 after
    // it. All 22 are digits of the float's exact decimal expansion, more than a conversion limited
    // to 17 digits could supply.
    EXPECT_EQ(formatNumber(NumericPicture::parse("#####################.##"),
                           std::numeric_limits<float>::max()),
              "% 34028234663852885981.17E+19");
}

// A bad value raises invalid_argument, while a bad picture raises IllegalFunctionCall, so callers
// can tell them apart.
TEST(FormatNumberTest, RefusesValuesThatAreNotFinite) {
    const NumericPicture picture = NumericPicture::parse("###.##");
    EXPECT_THROW(formatNumber(picture, std::numeric_limits<float>::infinity()),
                 std::invalid_argument);
    EXPECT_THROW(formatNumber(picture, -std::numeric_limits<float>::infinity()),
                 std::invalid_argument);
    EXPECT_THROW(formatNumber(picture, std::numeric_limits<float>::quiet_NaN()),
                 std::invalid_argument);
}

// A picture built by hand never passes through parse, so formatNumber has to check the positions
// itself.
TEST(FormatNumberTest, RefusesAHandBuiltPictureWithoutRoom) {
    NumericPicture picture;  // no integer positions
    EXPECT_THROW(formatNumber(picture, 1.0f), IllegalFunctionCall);
}

// A comma counts as a position as well as setting grouping: "#,###" gives 5, room for four digits
// and their separator. The "$" goes to the prefix and is not counted.
TEST(NumericPictureTest, ReadsTheFieldsOfThePictures) {
    struct Fields {
        std::string_view text;
        std::string_view prefix;
        int integerPositions;
        bool grouping;
        int decimals;
    };
    const Fields cases[] = {
        {"###.##", "", 3, false, 2},
        {"$##.##", "$", 2, false, 2},
        {"#,###.##", "", 5, true, 2},
        {"##.", "", 2, false, 0},
    };
    for (const Fields& expected : cases) {
        SCOPED_TRACE(expected.text);
        const NumericPicture picture = NumericPicture::parse(expected.text);
        EXPECT_EQ(picture.prefix, expected.prefix);
        EXPECT_EQ(picture.integerPositions, expected.integerPositions);
        EXPECT_EQ(picture.grouping, expected.grouping);
        EXPECT_EQ(picture.decimals, expected.decimals);
    }
}

// Positions, point and decimals add up to the limit: 22 + 1 + 1 = 24. One more "#" is refused in
// the next test.
TEST(NumericPictureTest, AcceptsAFieldOfExactlyTwentyFourCharacters) {
    const NumericPicture picture = NumericPicture::parse("######################.#");
    EXPECT_EQ(picture.integerPositions, 22);
    EXPECT_EQ(picture.decimals, 1);
}

// A single "#" is not wrong in itself: with decimals after the point it is accepted, as the
// widest-field test shows. In "#." the exponent form would need that one position for the sign and
// have no decimals to fall back on.
TEST(NumericPictureTest, RefusesInvalidPictures) {
    const std::string_view invalid[] = {
        "",
        "$..",                        // no '#'
        "#######################.#",  // a field of 25 characters
        "###",                        // no point
        "$.##",                       // the first '#' stands after the point
        "#x#.##",                     // an undefined character in the field
        "##.#,",                      // a ',' after the point
        "#.",                         // no room for an exponent-form digit
    };
    for (std::string_view text : invalid) {
        SCOPED_TRACE(text);
        EXPECT_THROW(NumericPicture::parse(text), IllegalFunctionCall);
    }
}

}  // namespace
}  // namespace davururi
