// The status line after a value typed into a list: why the design did not take it, and what
// the row takes.
#include "designer/ResultView.h"
#include "designer/TypedText.h"
#include "designer/frmShaft.h"
#include "support/MessageText.h"

#include "support/DecimalCharacter.h"
#include "support/Guarded.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <string>

namespace zelm {

namespace {

// What a row of the three lists takes.
enum class RowQuantity { Length, Distance, Force, Moment };

RowQuantity rowQuantity(DesignerList list, int16_t rowTag) {
    switch (list) {
    case DesignerList::Sections:
        return RowQuantity::Length;
    case DesignerList::Supports:
        return RowQuantity::Distance;
    case DesignerList::Loads:
        break;
    }
    switch (rowTag) {
    case 3:
        return RowQuantity::Distance;
    case 6:
    case 7:
    case 9:
        return RowQuantity::Moment;
    default:
        return RowQuantity::Force;
    }
}

} // namespace

bool overflows(std::string_view typed, const LocaleSource& locale) {
    std::string number;
    for (const char c : typed) {
        if (std::isdigit(static_cast<unsigned char>(c)) != 0 || c == '+' || c == '-' || c == 'e' ||
            c == 'E') {
            number += c;
        } else if (std::string_view(&c, 1) == locale.decimalSeparator() || c == '.') {
            number += '.';
        } else if (c != ' ' || !number.empty()) {
            break;
        }
    }
    // Overflow gives an infinite value, underflow (1e-999) a small one.
    return !number.empty() && std::isinf(std::strtod(number.c_str(), nullptr));
}

std::optional<double> frmShaft::typedValue(DesignerList list, int16_t rowTag, const std::string& typed) {
    switch (rowQuantity(list, rowTag)) {
    case RowQuantity::Length:
    case RowQuantity::Distance:
        return readLength(typed);
    case RowQuantity::Force:
        return guardedValue(SkipSilently{}, std::optional<double>{}, [&] {
            return std::optional<double>{context_.host.parseUnit(UnitType::Force, typed)};
        });
    case RowQuantity::Moment:
        break;
    }
    return guardedValue(SkipSilently{}, std::optional<double>{}, [&] {
        const std::string cleaned = cleanNumberText("", typed, text(kMomentUnitTextId), context_.locale);
        return std::optional<double>{parseSignedNumber(cleaned, context_.locale)};
    });
}

void frmShaft::afterTypedValue(const std::string& designBefore, DesignerList list, const CellContent& cell,
                               const std::string& typed) {
    if (designText() != designBefore || typed == cell.text) {
        statusText.clear();
        return;
    }
    const RowQuantity quantity = rowQuantity(list, cell.rowTag);
    const std::optional<double> value = typedValue(list, cell.rowTag, typed);
    if (value && value == typedValue(list, cell.rowTag, cell.text)) {
        statusText.clear(); // the value the row had, written another way
        return;
    }
    const bool positional = quantity == RowQuantity::Length || quantity == RowQuantity::Distance;
    int16_t reason = kDoesNotFitTextId;
    if (!value) {
        reason = overflows(typed, context_.locale) ? kTooLargeTextId : kNotANumberTextId;
    } else if (positional && *value < 0) {
        reason = kBelowZeroTextId;
    } else if (quantity == RowQuantity::Length && *value == 0) {
        reason = kZeroTextId;
    }
    const int16_t takes = quantity == RowQuantity::Length     ? kLengthRowsTakeTextId
                          : quantity == RowQuantity::Distance ? kDistanceRowsTakeTextId
                                                              : kLoadRowsTakeTextId;
    statusText = filledText(text(reason), {typed}) + ' ' + text(takes);
}

} // namespace zelm
