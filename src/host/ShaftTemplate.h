// The shaft template "ZELM_Shaft.par": the part's named variables with their defaults (mm) and
// its named features, each of a kind and naming the variable of each of its dimensions. The part
// builder reads it and resolves a build's listed variables and features into a ShaftGeometry, so
// that no name is ever taken apart to find what it means.
#pragma once

#include "host/PartLists.h"
#include "host/ShaftGeometryCheck.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace zelm {

inline constexpr std::string_view templateFileName = "ZELM_Shaft.par";

enum class PartFeatureKind { Section, RingGroove, Keyway, LocknutLeft, LocknutRight };

struct TemplateVariable {
    std::string name;
    double defaultValue = 0.0; // mm
};

struct TemplateFeature {
    std::string name;
    PartFeatureKind kind = PartFeatureKind::Section;
    // The variable of each of the kind's dimensions, in the kind's role order (see roleNames).
    std::vector<std::string> variables;
};

// The dimension names of a kind, in the order TemplateFeature::variables holds them.
const std::vector<std::string_view>& roleNames(PartFeatureKind kind);

class ShaftTemplate {
public:
    // Reads a template text; source names it in errors. A malformed line, an unknown kind or
    // role, a missing role, a variable declared twice or not declared at all, a feature declared
    // twice: PartBuildError(PartFailure::Template).
    static ShaftTemplate parse(std::string_view text, std::string_view source);
    // Reads the template file; an unreadable file is PartBuildError(PartFailure::Template).
    static ShaftTemplate read(const std::string& path);

    const std::vector<TemplateVariable>& variables() const { return variables_; }
    const std::vector<TemplateFeature>& features() const { return features_; }

    // The shaft of a build: every listed variable set in turn (a later entry of the same name
    // wins), the rest at their defaults; the listed features in use, sections placed one after
    // another in the template's order. Entries with an empty name are ignored. A variable or
    // feature the template does not declare, or a feature listed twice, fails with
    // PartFailure::UnknownVariable / UnknownFeature.
    ShaftGeometry geometry(const std::vector<PartVariable>& partVariables,
                           const std::vector<std::string>& featureNames) const;

private:
    std::vector<TemplateVariable> variables_;
    std::vector<TemplateFeature> features_;
};

} // namespace zelm
