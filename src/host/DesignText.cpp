// Writing and reading the design text.
#include "host/DesignText.h"

#include "support/Arithmetic.h"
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

// A double field of a record in the text, with its name for messages.
template <typename Record> struct DoubleField {
    const char* what;
    double (Record::*get)() const;
    void (Record::*set)(double);
};

using SectionField = DoubleField<ShaftsSections>;

// The feature fields each section type carries after its four common fields, in text order.
constexpr SectionField kRingGrooveFields[] = {
    {"groove distance", &ShaftsSections::LengthN, &ShaftsSections::setLengthN},
    {"groove width", &ShaftsSections::GrooveWidth, &ShaftsSections::setGrooveWidth},
    {"groove diameter", &ShaftsSections::GrooveDiameter, &ShaftsSections::setGrooveDiameter},
    {"active length", &ShaftsSections::ActiveLength, &ShaftsSections::setActiveLength},
};
constexpr SectionField kKeywayFields[] = {
    {"keyway width", &ShaftsSections::KeywayWidth, &ShaftsSections::setKeywayWidth},
    {"keyway depth", &ShaftsSections::KeywayDepth, &ShaftsSections::setKeywayDepth},
    {"keyway length", &ShaftsSections::KeywayLength, &ShaftsSections::setKeywayLength},
    {"keyway distance from the edge", &ShaftsSections::DistanceFromEdge,
     &ShaftsSections::setDistanceFromEdge},
};
constexpr SectionField kLocknutGrooveFields[] = {
    {"groove width", &ShaftsSections::GrooveWidth, &ShaftsSections::setGrooveWidth},
    {"groove depth", &ShaftsSections::GrooveDepth, &ShaftsSections::setGrooveDepth},
    {"groove zone length", &ShaftsSections::ActiveGrooveLength, &ShaftsSections::setActiveGrooveLength},
    {"groove radius", &ShaftsSections::Radius, &ShaftsSections::setRadius},
    {"active length", &ShaftsSections::ActiveLength, &ShaftsSections::setActiveLength},
    {"thread length", &ShaftsSections::ThreadLength, &ShaftsSections::setThreadLength},
};
constexpr SectionField kConeFields[] = {
    {"second cone diameter", &ShaftsSections::SecondConeDiameter, &ShaftsSections::setSecondConeDiameter},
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
    {"radial force in the xy plane", &ShaftsLoads::RadialForce_XYPlane, &ShaftsLoads::setRadialForce_XYPlane},
    {"radial force in the xz plane", &ShaftsLoads::RadialForce_XZPlane, &ShaftsLoads::setRadialForce_XZPlane},
    {"bending moment in the xy plane", &ShaftsLoads::BendingMoment_XYPlane,
     &ShaftsLoads::setBendingMoment_XYPlane},
    {"bending moment in the xz plane", &ShaftsLoads::BendingMoment_XZPlane,
     &ShaftsLoads::setBendingMoment_XZPlane},
    {"axial force", &ShaftsLoads::AxialForce, &ShaftsLoads::setAxialForce},
    {"torque", &ShaftsLoads::Torque, &ShaftsLoads::setTorque},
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

class FieldReader {
public:
    explicit FieldReader(const std::vector<std::string_view>& fields) : fields_(fields) {}

    std::size_t position() const { return next_; }

    std::string_view take(const std::string& what) {
        if (next_ >= fields_.size()) {
            ++next_;
            throw FieldFailure{"the text ends before the " + what};
        }
        return fields_[next_++];
    }

    double number(const std::string& what) {
        const std::string_view field = take(what);
        const auto value = parsePlainDouble(field);
        if (!value) {
            throw FieldFailure{"the " + what + " \"" + std::string(field) + "\" is not a number"};
        }
        return *value;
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
        throw FieldFailure{"the " + what + " \"" + std::string(field) + "\" is neither True nor False"};
    }

    int16_t count(const std::string& what, int16_t capacity) {
        const int16_t value = integer16(what);
        if (value < 0 || value > capacity) {
            throw FieldFailure{"the " + what + " " + std::to_string(value) + " is outside 0 to " +
                               std::to_string(capacity)};
        }
        return value;
    }

private:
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
            throw FieldFailure{"the " + what + " " + std::string(fields_[next_ - 1]) +
                               " is beyond the range of a " + std::to_string(8 * sizeof(Integer)) +
                               "-bit integer"};
        }
    }

    const std::vector<std::string_view>& fields_;
    std::size_t next_ = 0;
};

std::string of(const std::string& what, const char* item, int16_t index) {
    return what + " of " + item + " " + std::to_string(index);
}

void readSection(FieldReader& in, ShaftsSections& s, int16_t i) {
    const auto field = [i](const char* what) { return of(what, "section", i); };
    s.setSectionType(in.integer32(field("type")));
    s.setDiameter(in.number(field("diameter")));
    s.setLength(in.number(field("length")));
    s.setFeatureSide(in.boolean(field("feature side")));
    // The type just written decides which fields follow.
    for (const SectionField& feature : featureFields(s.SectionType())) {
        (s.*feature.set)(in.number(field(feature.what)));
    }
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

ParameterTextResult parseParameterText(std::string_view text, RunState& state) {
    ParameterTextResult result;
    const std::vector<std::string_view> fields = splitFields(text);
    result.fieldCount = fields.size();
    if (fields.size() == 1) {
        return result;
    }
    FieldReader in(fields);
    try {
        const std::string expected =
            std::string(kParameterTextPrefix) + std::to_string(state.standardChoosen);
        const std::string_view prefix = in.take("prefix");
        if (prefix != expected) {
            throw FieldFailure{"the text starts with \"" + std::string(prefix) + "\" where \"" + expected +
                               "\" is expected"};
        }
        ZELMShafts& model = state.shaftModel();
        model.setCount(in.count("number of sections", ZELMShafts::kSectionCapacity));
        model.setSupportCount(in.count("number of supports", ZELMShafts::kSupportCapacity));
        model.setLoadCount(in.count("number of load stations", ZELMShafts::kLoadCapacity));
        for (int16_t i = 1; i <= model.Count(); ++i) {
            readSection(in, model.Section1(i), i);
        }
        for (int16_t i = 1; i <= model.SupportCount(); ++i) {
            ShaftsSupports& s = model.Supports(i);
            s.setElementNumber(in.integer16(of("section number", "support", i)));
            s.setSupportDistance(in.number(of("distance", "support", i)));
            s.setAxiallyRigid(in.boolean(of("axial rigidity", "support", i)));
        }
        for (int16_t i = 1; i <= model.LoadCount(); ++i) {
            ShaftsLoads& l = model.Loads(i);
            const auto field = [i](const char* what) { return of(what, "load station", i); };
            l.setElementNumber(in.integer16(field("section number")));
            l.setloadDistance(in.number(field("distance")));
            for (const auto& value : kLoadFields) {
                (l.*value.set)(in.number(field(value.what)));
            }
        }
        state.materialIndex = in.integer16("material index");
        state.modElasShaft = in.number("modulus of elasticity");
        state.modRigidity = in.number("modulus of rigidity");
        state.spMassShaft = in.number("specific mass");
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

} // namespace zelm
