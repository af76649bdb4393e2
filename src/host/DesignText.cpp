// Writing and reading the design text.
#include "host/DesignText.h"

#include "model/SectionRules.h"
#include "support/Arithmetic.h"
#include "support/MessageText.h"
#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <cmath>
#include <functional>
#include <span>
#include <vector>

namespace zelm {

namespace {

constexpr std::string_view kTrueWord = "True";
constexpr std::string_view kFalseWord = "False";

// What a strict reading accepts of a number field, and the unit the text holds it in.
enum class ValueRule {
    Load,         // a force or moment, either sign
    Dimension,    // a length or diameter in m: greater than 0
    Distance,     // a position in m from a section's left end: 0 or more
    Modulus,      // N/mm²: 0 (the default) or more
    SpecificMass, // kg/m³: 0 (the default) or more
};

// A double field of a record in the text, with its name for messages.
template <typename Record> struct DoubleField {
    const char* what;
    ValueRule rule;
    const char* unit;
    double (Record::*get)() const;
    void (Record::*set)(double);
};

using SectionField = DoubleField<ShaftsSections>;

// The feature fields each section type carries after its four common fields, in text order.
constexpr SectionField kRingGrooveFields[] = {
    {"groove distance", ValueRule::Dimension, "m", &ShaftsSections::LengthN, &ShaftsSections::setLengthN},
    {"groove width", ValueRule::Dimension, "m", &ShaftsSections::GrooveWidth,
     &ShaftsSections::setGrooveWidth},
    {"groove diameter", ValueRule::Dimension, "m", &ShaftsSections::GrooveDiameter,
     &ShaftsSections::setGrooveDiameter},
    {"active length", ValueRule::Dimension, "m", &ShaftsSections::ActiveLength,
     &ShaftsSections::setActiveLength},
};
constexpr SectionField kKeywayFields[] = {
    {"keyway width", ValueRule::Dimension, "m", &ShaftsSections::KeywayWidth,
     &ShaftsSections::setKeywayWidth},
    {"keyway depth", ValueRule::Dimension, "m", &ShaftsSections::KeywayDepth,
     &ShaftsSections::setKeywayDepth},
    {"keyway length", ValueRule::Dimension, "m", &ShaftsSections::KeywayLength,
     &ShaftsSections::setKeywayLength},
    {"keyway distance from the edge", ValueRule::Dimension, "m", &ShaftsSections::DistanceFromEdge,
     &ShaftsSections::setDistanceFromEdge},
};
constexpr SectionField kLocknutGrooveFields[] = {
    {"groove width", ValueRule::Dimension, "m", &ShaftsSections::GrooveWidth,
     &ShaftsSections::setGrooveWidth},
    {"groove depth", ValueRule::Dimension, "m", &ShaftsSections::GrooveDepth,
     &ShaftsSections::setGrooveDepth},
    {"groove zone length", ValueRule::Dimension, "m", &ShaftsSections::ActiveGrooveLength,
     &ShaftsSections::setActiveGrooveLength},
    {"groove radius", ValueRule::Dimension, "m", &ShaftsSections::Radius, &ShaftsSections::setRadius},
    {"active length", ValueRule::Dimension, "m", &ShaftsSections::ActiveLength,
     &ShaftsSections::setActiveLength},
    {"thread length", ValueRule::Dimension, "m", &ShaftsSections::ThreadLength,
     &ShaftsSections::setThreadLength},
};
constexpr SectionField kConeFields[] = {
    {"second cone diameter", ValueRule::Dimension, "m", &ShaftsSections::SecondConeDiameter,
     &ShaftsSections::setSecondConeDiameter},
};

std::span<const SectionField> featureFields(int32_t sectionType) {
    switch (sectionType) {
    case kRingGroove:
        return kRingGrooveFields;
    case kKeyway:
        return kKeywayFields;
    case kLocknutGroove:
        return kLocknutGrooveFields;
    case kCone:
        return kConeFields;
    default:
        return {};
    }
}

// What a load station carries after its section number and distance, in text order.
constexpr DoubleField<ShaftsLoads> kLoadFields[] = {
    {"radial force in the xy plane", ValueRule::Load, "N", &ShaftsLoads::RadialForce_XYPlane,
     &ShaftsLoads::setRadialForce_XYPlane},
    {"radial force in the xz plane", ValueRule::Load, "N", &ShaftsLoads::RadialForce_XZPlane,
     &ShaftsLoads::setRadialForce_XZPlane},
    {"bending moment in the xy plane", ValueRule::Load, "N·m", &ShaftsLoads::BendingMoment_XYPlane,
     &ShaftsLoads::setBendingMoment_XYPlane},
    {"bending moment in the xz plane", ValueRule::Load, "N·m", &ShaftsLoads::BendingMoment_XZPlane,
     &ShaftsLoads::setBendingMoment_XZPlane},
    {"axial force", ValueRule::Load, "N", &ShaftsLoads::AxialForce, &ShaftsLoads::setAxialForce},
    {"torque", ValueRule::Load, "N·m", &ShaftsLoads::Torque, &ShaftsLoads::setTorque},
};

class TextWriter {
public:
    explicit TextWriter(const LocaleSource& locale) : separator_(locale.decimalSeparator()) {}

    void add(std::string_view field) {
        if (!first_) {
            text_ += fieldSeparator;
        }
        first_ = false;
        text_ += field;
    }
    void addInteger(long long value) { add(std::to_string(value)); }
    // A negative zero is written as 0.
    void addDouble(double value) {
        add(formatPlainDouble(checkedResult(value) == 0.0 ? 0.0 : value, separator_));
    }
    void addBoolean(int16_t flag) { add(flag != 0 ? kTrueWord : kFalseWord); }

    std::string take() { return std::move(text_); }

private:
    std::string separator_;
    std::string text_;
    bool first_ = true;
};

} // namespace

std::string buildParameterText(const ZELMShafts& model, const RunState& state, const LocaleSource& locale) {
    TextWriter out(locale);
    out.add(std::string(kParameterTextPrefix) + std::to_string(state.standardChoosen));
    out.addInteger(model.Count());
    out.addInteger(model.SupportCount());
    out.addInteger(model.LoadCount());
    for (int16_t i = 1; i <= model.Count(); ++i) {
        const ShaftsSections& s = model.Section1(i);
        out.addInteger(s.SectionType());
        out.addDouble(s.Diameter());
        out.addDouble(s.Length());
        out.addBoolean(s.FeatureSide());
        for (const SectionField& field : featureFields(s.SectionType())) {
            out.addDouble((s.*field.get)());
        }
    }
    for (int16_t i = 1; i <= model.SupportCount(); ++i) {
        const ShaftsSupports& s = model.Supports(i);
        out.addInteger(s.ElementNumber());
        out.addDouble(s.SupportDistance());
        out.addBoolean(s.AxiallyRigid());
    }
    for (int16_t i = 1; i <= model.LoadCount(); ++i) {
        const ShaftsLoads& l = model.Loads(i);
        out.addInteger(l.ElementNumber());
        out.addDouble(l.loadDistance());
        for (const auto& field : kLoadFields) {
            out.addDouble((l.*field.get)());
        }
    }
    out.addInteger(state.materialIndex);
    out.addDouble(state.modElasShaft);
    out.addDouble(state.modRigidity);
    out.addDouble(state.spMassShaft);
    return out.take();
}

std::string buildParameterText(RunState& state, const LocaleSource& locale) {
    return buildParameterText(state.shaftModel(), state, locale);
}

namespace {

std::vector<std::string_view> splitFields(std::string_view text) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    for (;;) {
        const std::size_t at = text.find(fieldSeparator, start);
        if (at == std::string_view::npos) {
            fields.push_back(text.substr(start));
            return fields;
        }
        fields.push_back(text.substr(start, at - start));
        start = at + fieldSeparator.size();
    }
}

// Thrown inside the reader; carries the message for the field that failed.
struct FieldFailure {
    std::string message;
};

// The range within which the calculation's products and quotients of these values stay far
// from a double's limits: wide enough for any real shaft, and a value beyond it would end the
// calculation in an overflow that could name no field.
constexpr double kSmallestDimension = 1e-6; // m
constexpr double kLargestLength = 1e5;      // m
constexpr double kLargestLoad = 1e12;       // N, N·m
constexpr double kSmallestMaterialValue = 1e-3;
constexpr double kLargestModulus = 1e7;      // N/mm²
constexpr double kLargestSpecificMass = 1e6; // kg/m³

std::string range(double low, double high, const char* unit) {
    return numberForMessage(low) + " " + unit + " to " + numberForMessage(high) + " " + unit;
}

// Why a strict reading refuses the value; empty when it takes it.
std::string refusal(ValueRule rule, double value, const char* unit) {
    const double magnitude = std::fabs(value);
    switch (rule) {
    case ValueRule::Load:
        if (magnitude > kLargestLoad) {
            return "the calculation takes forces and moments up to " + numberForMessage(kLargestLoad) + " " +
                   unit;
        }
        break;
    case ValueRule::Dimension:
        if (!(value > 0.0)) {
            return "a dimension must be greater than 0";
        }
        if (value < kSmallestDimension || value > kLargestLength) {
            return "the calculation takes dimensions from " + range(kSmallestDimension, kLargestLength, unit);
        }
        break;
    case ValueRule::Distance:
        if (!(value >= 0.0)) {
            return "a distance must be 0 or more";
        }
        if (value > kLargestLength) {
            return "the calculation takes distances up to " + numberForMessage(kLargestLength) + " " + unit;
        }
        break;
    case ValueRule::Modulus:
    case ValueRule::SpecificMass: {
        if (!(value >= 0.0)) {
            return "it must be 0 or more (0 stands for the default)";
        }
        const double largest = rule == ValueRule::Modulus ? kLargestModulus : kLargestSpecificMass;
        if (value != 0.0 && (value < kSmallestMaterialValue || value > largest)) {
            return "the calculation takes 0 (the default) or " + range(kSmallestMaterialValue, largest, unit);
        }
        break;
    }
    }
    return {};
}

class FieldReader {
public:
    FieldReader(const std::vector<std::string_view>& fields, ValueReading reading)
        : fields_(fields), strict_(reading == ValueReading::Strict) {}

    bool strict() const { return strict_; }
    std::size_t position() const { return next_; }

    std::string_view take(const std::string& what) {
        if (next_ >= fields_.size()) {
            ++next_;
            throw FieldFailure{"the text ends before the " + what};
        }
        return fields_[next_++];
    }

    // A number field; a strict reading also holds it to its rule.
    double number(const std::string& what) {
        const std::string_view field = take(what);
        const auto value = parsePlainDouble(field);
        if (!value) {
            throw FieldFailure{"the " + what + " " + quotedForMessage(field) + " is not a number"};
        }
        return *value;
    }

    // A number field of a quantity; a strict reading also holds it to the quantity's range.
    double quantity(const std::string& what, ValueRule rule, const char* unit) {
        const double value = number(what);
        if (strict_) {
            if (const std::string why = refusal(rule, value, unit); !why.empty()) {
                throw FieldFailure{"the " + what + " is " + numberForMessage(value) + " " + unit + "; " +
                                   why};
            }
        }
        return value;
    }

    int16_t integer16(const std::string& what) { return integer<int16_t>(what); }
    int32_t integer32(const std::string& what) { return integer<int32_t>(what); }

    Flag boolean(const std::string& what) {
        const std::string_view field = take(what);
        if (field == kTrueWord) {
            return kTrue;
        }
        if (field == kFalseWord) {
            return kFalse;
        }
        throw FieldFailure{"the " + what + " " + quotedForMessage(field) + " is neither True nor False"};
    }

    int16_t count(const std::string& what, int16_t capacity) {
        return inRange(what, integer16(what), 0, capacity);
    }

    // A strict reading refuses a value outside first to last; the other takes any.
    template <typename Integer>
    Integer strictlyIn(const std::string& what, Integer value, int first, int last) {
        return strict_ ? inRange(what, value, first, last) : value;
    }

private:
    template <typename Integer>
    static Integer inRange(const std::string& what, Integer value, int first, int last) {
        if (value < first || value > last) {
            throw FieldFailure{"the " + what + " " + std::to_string(value) + " is outside " +
                               std::to_string(first) + " to " + std::to_string(last)};
        }
        return value;
    }

    // A number rounded as the platform converts it; beyond the integer's range it fails.
    template <typename Integer> Integer integer(const std::string& what) {
        const double value = number(what);
        try {
            if constexpr (sizeof(Integer) == sizeof(int16_t)) {
                return toInt16(value);
            } else {
                return toInt32(value);
            }
        } catch (const ZelmError&) {
            throw FieldFailure{"the " + what + " " + quotedForMessage(fields_[next_ - 1]) +
                               " is beyond the range of a " + std::to_string(8 * sizeof(Integer)) +
                               "-bit integer"};
        }
    }

    const std::vector<std::string_view>& fields_;
    bool strict_;
    std::size_t next_ = 0;
};

std::string of(const std::string& what, const char* item, int16_t index) {
    return what + " of " + item + " " + std::to_string(index);
}

// A strict reading refuses what the section rules refuse, at the field that decides it.
void requireRule(const FieldReader& in, const std::string& refusal) {
    if (in.strict() && !refusal.empty()) {
        throw FieldFailure{refusal};
    }
}

void readSection(FieldReader& in, ZELMShafts& model, int16_t i) {
    ShaftsSections& s = model.Section1(i);
    const auto field = [i](const char* what) { return of(what, "section", i); };
    s.setSectionType(in.strictlyIn(field("type"), in.integer32(field("type")), kSimpleShaft, kCone));
    if (s.SectionType() != kLocknutGroove) {
        requireRule(in, featureLimitBreach(model, i));
    }
    s.setDiameter(in.quantity(field("diameter"), ValueRule::Dimension, "m"));
    s.setLength(in.quantity(field("length"), ValueRule::Dimension, "m"));
    s.setFeatureSide(in.boolean(field("feature side")));
    if (s.SectionType() == kLocknutGroove) {
        // A locknut groove's limit holds per side.
        requireRule(in, featureLimitBreach(model, i));
    }
    // The type just written decides which fields follow.
    for (const SectionField& feature : featureFields(s.SectionType())) {
        (s.*feature.set)(in.quantity(field(feature.what), feature.rule, feature.unit));
    }
    requireRule(in, ringGrooveInconsistency(model, i));
}

} // namespace

std::optional<int16_t> designTextStandard(std::string_view text) {
    const std::string_view first = text.substr(0, text.find(fieldSeparator));
    if (!first.starts_with(kParameterTextPrefix)) {
        return std::nullopt;
    }
    const std::string_view number = first.substr(kParameterTextPrefix.size());
    const std::string_view digits = number.substr(number.starts_with('-') ? 1 : 0);
    if (digits.empty() || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    const auto value = parsePlainInteger(number);
    if (!value || *value < INT16_MIN || *value > INT16_MAX) {
        return std::nullopt;
    }
    return static_cast<int16_t>(*value);
}

ParameterTextResult parseParameterText(std::string_view text, RunState& state, ValueReading reading) {
    ParameterTextResult result;
    const std::vector<std::string_view> fields = splitFields(text);
    result.fieldCount = fields.size();
    if (fields.size() == 1) {
        return result;
    }
    FieldReader in(fields, reading);
    try {
        const std::string expected =
            std::string(kParameterTextPrefix) + std::to_string(state.standardChoosen);
        const std::string_view prefix = in.take("prefix");
        if (prefix != expected) {
            throw FieldFailure{"the text starts with " + quotedForMessage(prefix) + " where \"" + expected +
                               "\" is expected"};
        }
        in.strictlyIn("material standard", state.standardChoosen, kFirstStandard, kLastStandard);
        ZELMShafts& model = state.shaftModel();
        model.setCount(in.count("number of sections", ZELMShafts::kSectionCapacity));
        model.setSupportCount(in.count("number of supports", ZELMShafts::kSupportCapacity));
        model.setLoadCount(in.count("number of load stations", ZELMShafts::kLoadCapacity));
        for (int16_t i = 1; i <= model.Count(); ++i) {
            readSection(in, model, i);
        }
        for (int16_t i = 1; i <= model.SupportCount(); ++i) {
            ShaftsSupports& s = model.Supports(i);
            s.setElementNumber(in.integer16(of("section number", "support", i)));
            s.setSupportDistance(in.quantity(of("distance", "support", i), ValueRule::Distance, "m"));
            s.setAxiallyRigid(in.boolean(of("axial rigidity", "support", i)));
        }
        for (int16_t i = 1; i <= model.LoadCount(); ++i) {
            ShaftsLoads& l = model.Loads(i);
            const auto field = [i](const char* what) { return of(what, "load station", i); };
            l.setElementNumber(in.integer16(field("section number")));
            l.setloadDistance(in.quantity(field("distance"), ValueRule::Distance, "m"));
            for (const auto& value : kLoadFields) {
                (l.*value.set)(in.quantity(field(value.what), value.rule, value.unit));
            }
        }
        state.materialIndex =
            in.strictlyIn("material index", in.integer16("material index"), 0, kLastMaterialIndex);
        state.modElasShaft = in.quantity("modulus of elasticity", ValueRule::Modulus, "N/mm²");
        state.modRigidity = in.quantity("modulus of rigidity", ValueRule::Modulus, "N/mm²");
        state.spMassShaft = in.quantity("specific mass", ValueRule::SpecificMass, "kg/m³");
        result.outcome = ParameterTextOutcome::Read;
        result.fieldsRead = in.position();
    } catch (const FieldFailure& failure) {
        result.outcome = ParameterTextOutcome::Failed;
        result.failedField = in.position();
        result.fieldsRead = in.position() - 1;
        result.message = failure.message;
    }
    return result;
}

void parseParameterText(std::string_view text, RunState& state, int16_t& loadStatus) {
    loadStatus = parseParameterText(text, state).loadStatusAfter(loadStatus);
}

namespace {

[[noreturn]] void unreadable(const std::string& sourceName, std::size_t field, const std::string& message) {
    throw DesignTextError(
        sourceName + ": " + (field == 0 ? "" : "field " + std::to_string(field) + ": ") + message, field);
}

std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(kBlank);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlank);
    return text.substr(first, last - first + 1);
}

// The standard named by the first field; any other first field makes the text unreadable.
int16_t standardOf(std::string_view text, const std::string& sourceName) {
    if (const auto standard = designTextStandard(text)) {
        return *standard;
    }
    const std::string_view first = text.substr(0, text.find(fieldSeparator));
    unreadable(sourceName, 1,
               quotedForMessage(first) +
                   " is not a design text prefix (ZELMSH and the number of the standard)");
}

} // namespace

RunState readDesignTextStrictly(std::string_view text, const std::string& sourceName) {
    const std::string_view design = trimmed(text);
    if (design.find(fieldSeparator) == std::string_view::npos) {
        unreadable(sourceName, 0,
                   design.empty() ? "the design text is empty"
                                  : "not a design text (no \"#ER#\" field separator)");
    }
    RunState state;
    state.standardChoosen = standardOf(design, sourceName);
    const ParameterTextResult result = parseParameterText(design, state, ValueReading::Strict);
    if (result.failed()) {
        unreadable(sourceName, result.failedField, result.message);
    }
    if (!result.complete()) {
        unreadable(sourceName, result.fieldsRead + 1,
                   std::to_string(result.fieldCount - result.fieldsRead) +
                       " field(s) left over after the material values");
    }
    return state;
}

} // namespace zelm
