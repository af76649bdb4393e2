// Reading the shaft template and resolving a build's lists against it.
#include "host/ShaftTemplate.h"

#include "host/PartBuilder.h"
#include "support/PlainNumber.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace zelm {

std::string shaftTemplatePath(const SettingsReader& settings) {
    return settings.readProductSetting("ParPath") + "/" + std::string(templateFileName);
}

namespace {

struct KindName {
    PartFeatureKind kind;
    std::string_view name;
};

constexpr std::array<KindName, 5> kKindNames = {{
    {PartFeatureKind::Section, "section"},
    {PartFeatureKind::RingGroove, "ring_groove"},
    {PartFeatureKind::Keyway, "keyway"},
    {PartFeatureKind::LocknutLeft, "locknut_left"},
    {PartFeatureKind::LocknutRight, "locknut_right"},
}};

[[noreturn]] void malformed(std::string_view source, int line, const std::string& why) {
    throw PartBuildError(PartFailure::Template,
                         "template " + std::string(source) + ":" + std::to_string(line) + ": " + why);
}

} // namespace

const std::vector<std::string_view>& roleNames(PartFeatureKind kind) {
    static const std::vector<std::string_view> section{"length", "start_radius", "end_radius"};
    static const std::vector<std::string_view> ringGroove{"position", "width", "bottom_radius", "radius"};
    static const std::vector<std::string_view> keyway{"position", "length", "width", "depth", "radius"};
    static const std::vector<std::string_view> locknut{"end",   "length",        "width",
                                                       "depth", "runout_radius", "radius"};
    switch (kind) {
    case PartFeatureKind::Section:
        return section;
    case PartFeatureKind::RingGroove:
        return ringGroove;
    case PartFeatureKind::Keyway:
        return keyway;
    default:
        return locknut;
    }
}

ShaftTemplate ShaftTemplate::parse(std::string_view text, std::string_view source) {
    ShaftTemplate result;
    std::map<std::string, bool, std::less<>> declared;
    std::map<std::string, bool, std::less<>> featureDeclared;
    std::istringstream in{std::string(text)};
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        const auto comment = raw.find('#');
        std::istringstream words(comment == std::string::npos ? raw : raw.substr(0, comment));
        std::vector<std::string> w;
        for (std::string word; words >> word;) {
            w.push_back(word);
        }
        if (w.empty()) {
            continue;
        }
        if (w[0] == "variable") {
            if (w.size() != 3) {
                malformed(source, number, "expected: variable NAME DEFAULT");
            }
            const auto value = parsePlainDouble(w[2]);
            if (!value) {
                malformed(source, number, "\"" + w[2] + "\" is not a number");
            }
            if (!declared.emplace(w[1], true).second) {
                malformed(source, number, "variable " + w[1] + " is declared twice");
            }
            result.variables_.push_back({w[1], *value});
        } else if (w[0] == "feature") {
            if (w.size() < 3) {
                malformed(source, number, "expected: feature NAME KIND ROLE=VARIABLE ...");
            }
            const auto kind = std::find_if(kKindNames.begin(), kKindNames.end(),
                                           [&](const KindName& k) { return k.name == w[2]; });
            if (kind == kKindNames.end()) {
                malformed(source, number, "unknown feature kind \"" + w[2] + "\"");
            }
            if (!featureDeclared.emplace(w[1], true).second) {
                malformed(source, number, "feature " + w[1] + " is declared twice");
            }
            const auto& roles = roleNames(kind->kind);
            TemplateFeature feature{w[1], kind->kind, std::vector<std::string>(roles.size())};
            for (size_t i = 3; i < w.size(); ++i) {
                const auto equals = w[i].find('=');
                const std::string role = w[i].substr(0, equals);
                const auto slot = std::find(roles.begin(), roles.end(), role);
                if (equals == std::string::npos || slot == roles.end()) {
                    malformed(source, number, "\"" + w[i] + "\" is not a dimension of a " + w[2]);
                }
                const std::string variable = w[i].substr(equals + 1);
                if (declared.find(variable) == declared.end()) {
                    malformed(source, number, "variable " + variable + " is not declared before it is used");
                }
                feature.variables[static_cast<size_t>(slot - roles.begin())] = variable;
            }
            for (size_t r = 0; r < roles.size(); ++r) {
                if (feature.variables[r].empty()) {
                    malformed(source, number, "feature " + w[1] + " lacks its " + std::string(roles[r]));
                }
            }
            result.features_.push_back(std::move(feature));
        } else {
            malformed(source, number, "a line starts with variable or feature");
        }
    }
    if (result.features_.empty()) {
        malformed(source, number, "the template declares no feature");
    }
    return result;
}

ShaftTemplate ShaftTemplate::read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw PartBuildError(PartFailure::Template, "the template " + path + " cannot be read");
    }
    std::ostringstream text;
    text << file.rdbuf();
    return parse(text.str(), path);
}

ShaftGeometry ShaftTemplate::geometry(const std::vector<PartVariable>& partVariables,
                                      const std::vector<std::string>& featureNames) const {
    std::map<std::string, double, std::less<>> values;
    for (const TemplateVariable& variable : variables_) {
        values[variable.name] = variable.defaultValue;
    }
    for (const PartVariable& variable : partVariables) {
        if (variable.name.empty()) {
            continue;
        }
        const auto found = values.find(variable.name);
        if (found == values.end()) {
            throw PartBuildError(PartFailure::UnknownVariable,
                                 "the template has no variable " + variable.name);
        }
        found->second = variable.value;
    }
    std::map<std::string, bool, std::less<>> used;
    for (const std::string& name : featureNames) {
        if (name.empty()) {
            continue;
        }
        const bool known = std::any_of(features_.begin(), features_.end(),
                                       [&](const TemplateFeature& f) { return f.name == name; });
        if (!known) {
            throw PartBuildError(PartFailure::UnknownFeature, "the template has no feature " + name);
        }
        if (!used.emplace(name, true).second) {
            throw PartBuildError(PartFailure::UnknownFeature, "the feature " + name + " is listed twice");
        }
    }

    ShaftGeometry geometry;
    double start = 0.0;
    for (const TemplateFeature& feature : features_) {
        if (used.find(feature.name) == used.end()) {
            continue;
        }
        std::vector<double> v;
        for (const std::string& variable : feature.variables) {
            v.push_back(values.at(variable));
        }
        switch (feature.kind) {
        case PartFeatureKind::Section:
            geometry.sections.push_back({feature.name, start, v[0], v[1], v[2]});
            start += v[0];
            break;
        case PartFeatureKind::RingGroove:
            geometry.ringGrooves.push_back({feature.name, v[0], v[1], v[2], v[3]});
            break;
        case PartFeatureKind::Keyway:
            geometry.keyways.push_back({feature.name, v[0], v[1], v[2], v[3], v[4]});
            break;
        case PartFeatureKind::LocknutLeft:
        case PartFeatureKind::LocknutRight:
            geometry.locknutGrooves.push_back({feature.name, feature.kind == PartFeatureKind::LocknutRight,
                                               v[0], v[1], v[2], v[3], v[4], v[5]});
            break;
        }
    }
    return geometry;
}

} // namespace zelm
