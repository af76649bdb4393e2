// The design text stored with a built part: every value of the shaft model and the material
// values, fields joined by "#ER#", first field "ZELMSH" and the material standard. Written by
// buildParameterText, read back into a run state by parseParameterText.
#pragma once

#include "model/RunState.h"
#include "model/ZELMShafts.h"
#include "support/LocaleSource.h"
#include "support/ZelmError.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zelm {

// The custom property of a built part that holds its design text.
inline constexpr std::string_view kDesignParametersProperty = "ZELM_Parameters";
// The custom property beside it that holds the part's check settings (JSON, docs/checks.md).
inline constexpr std::string_view kCheckSettingsProperty = "ZELM_Checks";

inline constexpr std::string_view fieldSeparator = "#ER#";
inline constexpr std::string_view kParameterTextPrefix = "ZELMSH";

// The design text of model with the run state's standard and material values. Integers in
// decimal, doubles in the plain text form with the locale's decimal separator, booleans as True
// and False. A value that is not finite is an Overflow error (it never reaches the text).
std::string buildParameterText(const ZELMShafts& model, const RunState& state, const LocaleSource& locale);
// The same for the run state's own shaft model.
std::string buildParameterText(RunState& state, const LocaleSource& locale);

// The material standard a design text names in its first field: "ZELMSH" and a decimal 16-bit
// number, an optional minus sign and digits only. Empty for any other first field.
std::optional<int16_t> designTextStandard(std::string_view text);

enum class ParameterTextOutcome {
    Unchanged, // the text holds no separator: nothing was read, and that is no failure
    Read,      // every field up to the material values was read
    Failed,    // a field failed; what was written before it stays written
};

struct ParameterTextResult {
    ParameterTextOutcome outcome = ParameterTextOutcome::Unchanged;
    std::size_t fieldCount = 0;  // fields in the text
    std::size_t fieldsRead = 0;  // fields taken, the prefix included
    std::size_t failedField = 0; // 1-based number of the failing field (one past the last when missing)
    std::string message;         // what failed, for a person; empty unless Failed

    bool failed() const { return outcome == ParameterTextOutcome::Failed; }
    // Read, and no field left over after the material values.
    bool complete() const { return outcome == ParameterTextOutcome::Read && fieldsRead == fieldCount; }
    // The designer window's load status after the read: 2 on failure, else unchanged.
    int16_t loadStatusAfter(int16_t current) const { return failed() ? int16_t{2} : current; }
};

// How the reader takes a value that the shaft model or the material refuses.
enum class ValueReading {
    // As the model takes it: a refused dimension or distance leaves the slot's old value (the
    // designer's read-back of a stored design).
    AsTheModelTakes,
    // A design file given by a person: a value the model would not take as written fails its
    // field, so nothing silently runs with another value. Refused: a dimension of 0 or less, a
    // negative distance, a section type outside 0 to 4, a material index outside 0 to 11, a
    // negative modulus or specific mass (0 stands for the default), a standard outside 1 to 4;
    // and values beyond what the calculation handles without overflow: dimensions outside
    // 1e-6 m to 100 km, distances beyond 100 km, forces and moments beyond ±1e12 N or N·m,
    // moduli outside 1e-3 to 1e7 N/mm² and a specific mass outside 1e-3 to 1e6 kg/m³ (except 0).
    Strict,
};

// Reads a design text into state.shaftModel() and the material values, field by field in the
// writer's order. The prefix must be "ZELMSH" followed by state.standardChoosen. Counts, section
// numbers and the material index are 16-bit (SectionType 32-bit) and fail on overflow; a count
// below 0 or beyond the model's capacity fails. Every number may use "." or "," as its decimal
// separator, whatever the user's locale, so a text written under another locale reads back the
// same. Booleans are the words True and False. Fields after the material values are not read.
ParameterTextResult parseParameterText(std::string_view text, RunState& state,
                                       ValueReading reading = ValueReading::AsTheModelTakes);
// The designer's form: on failure loadStatus becomes 2, otherwise it is left alone.
void parseParameterText(std::string_view text, RunState& state, int16_t& loadStatus);

// A design given as a whole (a design file, the text a front end hands over), read into a fresh
// run state: the shaft model, the material values, and standardChoosen taken from the text's
// "ZELMSH<n>" prefix, white space around the text ignored. The text must read completely and
// strictly (ValueReading::Strict, and the section rules); an empty text, a wrong prefix, too few
// fields, a bad number or boolean, a value the model refuses, counts or features beyond the
// capacities or fields left over after the material values throw
// DesignTextError whose message starts with sourceName and names the field.
class DesignTextError : public ZelmError {
public:
    DesignTextError(const std::string& message, std::size_t field)
        : ZelmError(ErrorKind::InvalidValue, message), field_(field) {}
    // The field that failed: 1 for the prefix, 0 when the text as a whole is not a design text.
    std::size_t field() const noexcept { return field_; }

private:
    std::size_t field_;
};

RunState readDesignTextStrictly(std::string_view text, const std::string& sourceName);

} // namespace zelm
