// zelm_shaft: the shaft calculation for Python. Bindings over the same functions the command line
// runs (reading a design text strictly, the Calculate command, the checks, the report), so every
// number equals the command line's to the last bit.
#include "CheckCommandsSignOff.h"
#include "CheckSettingsInput.h"
#include "CommandSupport.h"
#include "Commands.h"
#include "DesignInput.h"
#include "DesignResults.h"
#include "PartBuild.h"
#include "host/DesignText.h"
#include "model/RunState.h"
#include "part/PartStore.h"
#include "results/PointForces.h"
#include "results/ResultSummary.h"
#include "results/ResultTables.h"
#include "support/EnvironmentLocale.h"
#include "support/LocaleSource.h"
#include "support/PlainNumber.h"
#include "support/Settings.h"
#include "support/Version.h"
#include "support/ZelmError.h"

#include <dlfcn.h>
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <array>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace py = pybind11;

namespace zelm::python {

namespace {

using cli::CalculatedDesign;
using cli::CommandExit;
using cli::ResultJson;

// ---- Errors ----

// A design, setting or position that cannot be taken: DesignError (a ValueError) with the field.
struct InputFailure {
    std::string message;
    py::object field; // int (a design text field), str (a key), or None
};

// The installation's texts, read once for every call: the messages of a refused calculation and
// the report come from them.
const cli::CommandTexts& commandTexts() {
    static const cli::CommandTexts texts;
    return texts;
}

// ---- Designs from dicts ----

// What a key holds in a design dict.
enum class FieldKind { Number, Integer, Boolean };

struct FieldSpec {
    const char* key;
    FieldKind kind;
};

// The fields of each section type after the common four, as the design text orders them.
const std::vector<FieldSpec>& featureFields(long long type) {
    static const std::array<std::vector<FieldSpec>, 5> fields{{
        {},
        {{"groove_distance", FieldKind::Number},
         {"groove_width", FieldKind::Number},
         {"groove_diameter", FieldKind::Number},
         {"active_length", FieldKind::Number}},
        {{"keyway_width", FieldKind::Number},
         {"keyway_depth", FieldKind::Number},
         {"keyway_length", FieldKind::Number},
         {"edge_distance", FieldKind::Number}},
        {{"groove_width", FieldKind::Number},
         {"groove_depth", FieldKind::Number},
         {"zone_length", FieldKind::Number},
         {"groove_radius", FieldKind::Number},
         {"active_length", FieldKind::Number},
         {"thread_length", FieldKind::Number}},
        {{"other_diameter", FieldKind::Number}},
    }};
    return fields.at(static_cast<std::size_t>(type));
}

const std::array<const char*, 5> kSectionTypeNames{"cylinder", "ring_groove", "keyway", "locknut_groove",
                                                   "cone"};

const std::vector<FieldSpec> kSectionFields{{"type", FieldKind::Integer},
                                            {"diameter", FieldKind::Number},
                                            {"length", FieldKind::Number},
                                            {"feature_from_right", FieldKind::Boolean}};
const std::vector<FieldSpec> kSupportFields{
    {"section", FieldKind::Integer}, {"distance", FieldKind::Number}, {"axially_rigid", FieldKind::Boolean}};
const std::vector<FieldSpec> kLoadFields{{"section", FieldKind::Integer},    {"distance", FieldKind::Number},
                                         {"force_xy", FieldKind::Number},    {"force_xz", FieldKind::Number},
                                         {"moment_xy", FieldKind::Number},   {"moment_xz", FieldKind::Number},
                                         {"axial_force", FieldKind::Number}, {"torque", FieldKind::Number}};
const std::vector<FieldSpec> kMaterialFields{{"index", FieldKind::Integer},
                                             {"E", FieldKind::Number},
                                             {"G", FieldKind::Number},
                                             {"density", FieldKind::Number}};

// The design text built from a dict, with the dict's path of every field for messages.
class TextBuilder {
public:
    void add(std::string text, std::string path) {
        text_ += (text_.empty() ? "" : std::string(fieldSeparator)) + text;
        paths_.push_back(std::move(path));
    }
    void addValue(const py::handle& value, FieldKind kind, const std::string& path) {
        switch (kind) {
        case FieldKind::Boolean:
            if (!py::isinstance<py::bool_>(value)) {
                throw InputFailure{path + ": True or False expected", py::str(path)};
            }
            add(value.cast<bool>() ? "True" : "False", path);
            return;
        case FieldKind::Integer:
            if (py::isinstance<py::bool_>(value) || !py::isinstance<py::int_>(value)) {
                throw InputFailure{path + ": a whole number expected", py::str(path)};
            }
            add(std::to_string(value.cast<long long>()), path);
            return;
        case FieldKind::Number:
            if (py::isinstance<py::bool_>(value) ||
                !(py::isinstance<py::float_>(value) || py::isinstance<py::int_>(value))) {
                throw InputFailure{path + ": a number expected", py::str(path)};
            }
            add(numberText(value.cast<double>()), path);
            return;
        }
    }
    const std::string& text() const { return text_; }
    // The dict's path of a field by its number (1 for the prefix); empty when there is none.
    std::string path(std::size_t field) const {
        return field >= 1 && field <= paths_.size() ? paths_[field - 1] : std::string();
    }

private:
    // The shortest text that reads back as the same double.
    static std::string numberText(double value) {
        std::array<char, 32> buffer{};
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
        return std::string(buffer.data(), result.ptr);
    }

    std::string text_;
    std::vector<std::string> paths_;
};

py::dict asDict(const py::handle& value, const std::string& path) {
    if (!py::isinstance<py::dict>(value)) {
        throw InputFailure{path + ": a dict expected", py::str(path)};
    }
    return py::reinterpret_borrow<py::dict>(value);
}

py::list asList(const py::handle& value, const std::string& path) {
    if (!py::isinstance<py::list>(value) && !py::isinstance<py::tuple>(value)) {
        throw InputFailure{path + ": a list expected", py::str(path)};
    }
    return py::list(py::reinterpret_borrow<py::object>(value));
}

// The keys of a dict must all be known ones.
void requireKnownKeys(const py::dict& dict, const std::vector<const char*>& known, const std::string& path) {
    for (const auto& item : dict) {
        const std::string key = py::str(item.first);
        bool found = false;
        std::string all;
        for (const char* name : known) {
            found = found || key == name;
            all += std::string(all.empty() ? "" : ", ") + name;
        }
        if (!found) {
            const std::string where = path.empty() ? key : path + "." + key;
            throw InputFailure{where + ": not a key here (" + all + ")", py::str(where)};
        }
    }
}

// Adds the fields of one item; a missing key takes the default, or is an error without one.
void addFields(TextBuilder& text, const py::dict& item, const std::vector<FieldSpec>& fields,
               const std::string& path,
               const std::function<std::optional<py::object>(const char*)>& defaults) {
    for (const FieldSpec& field : fields) {
        const std::string where = path + "." + field.key;
        if (item.contains(field.key)) {
            text.addValue(item[field.key], field.kind, where);
        } else if (const auto value = defaults(field.key)) {
            text.addValue(*value, field.kind, where);
        } else {
            throw InputFailure{where + ": missing", py::str(where)};
        }
    }
}

long long sectionType(const py::dict& section, const std::string& path) {
    if (!section.contains("type")) {
        return 0;
    }
    const py::object type = section["type"];
    if (py::isinstance<py::str>(type)) {
        const std::string name = py::str(type);
        for (std::size_t i = 0; i < kSectionTypeNames.size(); ++i) {
            if (name == kSectionTypeNames[i]) {
                return static_cast<long long>(i);
            }
        }
    } else if (py::isinstance<py::int_>(type) && !py::isinstance<py::bool_>(type)) {
        const long long number = type.cast<long long>();
        if (number >= 0 && number < static_cast<long long>(kSectionTypeNames.size())) {
            return number;
        }
    }
    throw InputFailure{path + ".type: not a section type (0 to 4 or cylinder, ring_groove, keyway, "
                              "locknut_groove, cone)",
                       py::str(path + ".type")};
}

TextBuilder designTextOf(const py::dict& design) {
    requireKnownKeys(design, {"standard", "sections", "supports", "loads", "material"}, "");
    TextBuilder text;
    long long standard = 1;
    if (design.contains("standard")) {
        const py::object value = design["standard"];
        if (py::isinstance<py::bool_>(value) || !py::isinstance<py::int_>(value)) {
            throw InputFailure{"standard: a whole number expected (1 to 4)", py::str("standard")};
        }
        standard = value.cast<long long>();
    }
    text.add("ZELMSH" + std::to_string(standard), "standard");
    const py::list sections =
        design.contains("sections") ? asList(design["sections"], "sections") : py::list();
    const py::list supports =
        design.contains("supports") ? asList(design["supports"], "supports") : py::list();
    const py::list loads = design.contains("loads") ? asList(design["loads"], "loads") : py::list();
    text.add(std::to_string(sections.size()), "sections");
    text.add(std::to_string(supports.size()), "supports");
    text.add(std::to_string(loads.size()), "loads");
    for (std::size_t i = 0; i < sections.size(); ++i) {
        const std::string path = "sections[" + std::to_string(i) + "]";
        const py::dict section = asDict(sections[i], path);
        const long long type = sectionType(section, path);
        std::vector<const char*> known{"type", "diameter", "length", "feature_from_right"};
        for (const FieldSpec& field : featureFields(type)) {
            known.push_back(field.key);
        }
        requireKnownKeys(section, known, path);
        text.add(std::to_string(type), path + ".type");
        addFields(
            text, section, {kSectionFields.begin() + 1, kSectionFields.end()}, path, [](const char* key) {
                return std::string(key) == "feature_from_right" ? std::optional<py::object>(py::bool_(false))
                                                                : std::nullopt;
            });
        // The active length of a groove follows from the section's other lengths unless given.
        addFields(
            text, section, featureFields(type), path, [&](const char* key) -> std::optional<py::object> {
                if (std::string(key) != "active_length" || !section.contains("length")) {
                    return std::nullopt;
                }
                const auto number = [&](const char* name) { return section[name].cast<double>(); };
                if (type == 1 && section.contains("groove_distance") && section.contains("groove_width")) {
                    return py::float_(number("length") -
                                      (number("groove_distance") + number("groove_width")));
                }
                if (type == 3 && section.contains("zone_length")) {
                    return py::float_(number("length") - number("zone_length"));
                }
                return std::nullopt;
            });
    }
    for (std::size_t i = 0; i < supports.size(); ++i) {
        const std::string path = "supports[" + std::to_string(i) + "]";
        const py::dict support = asDict(supports[i], path);
        requireKnownKeys(support, {"section", "distance", "axially_rigid"}, path);
        addFields(text, support, kSupportFields, path, [](const char* key) {
            return std::string(key) == "axially_rigid" ? std::optional<py::object>(py::bool_(false))
                                                       : std::nullopt;
        });
    }
    for (std::size_t i = 0; i < loads.size(); ++i) {
        const std::string path = "loads[" + std::to_string(i) + "]";
        const py::dict load = asDict(loads[i], path);
        requireKnownKeys(load,
                         {"section", "distance", "force_xy", "force_xz", "moment_xy", "moment_xz",
                          "axial_force", "torque"},
                         path);
        addFields(text, load, kLoadFields, path, [](const char* key) -> std::optional<py::object> {
            const std::string name(key);
            return name == "section" || name == "distance" ? std::nullopt
                                                           : std::optional<py::object>(py::float_(0.0));
        });
    }
    const py::dict material =
        design.contains("material") ? asDict(design["material"], "material") : py::dict();
    requireKnownKeys(material, {"index", "E", "G", "density"}, "material");
    addFields(text, material, kMaterialFields, "material", [](const char* key) -> std::optional<py::object> {
        const std::string name(key);
        if (name == "index") {
            return py::int_(0);
        }
        return py::float_(name == "E"   ? kDefaultModElasShaft
                          : name == "G" ? kDefaultModRigidity
                                        : kDefaultSpMassShaft);
    });
    return text;
}

// ---- Design ----

// A design read strictly from its text. The text is kept as given (every calculation reads it as
// the command line reads the file), with its stored form for comparisons.
class Design {
public:
    static Design fromText(std::string text) {
        RunState run = cli::readDesignText(text, "design");
        return Design(std::move(text), run);
    }
    static Design fromDict(const py::dict& dict) {
        TextBuilder text = designTextOf(dict);
        try {
            RunState run = cli::readDesignText(text.text(), "design");
            return Design(text.text(), run);
        } catch (const cli::DesignReadError& error) {
            // Named by the dict's key as well as by the text's field.
            const std::string path = text.path(error.field());
            if (path.empty()) {
                throw;
            }
            throw InputFailure{path + ": " + error.what(), py::str(path)};
        }
    }
    const std::string& text() const { return text_; }
    // The stored form, with a point.
    const std::string& storedText() const { return stored_; }
    RunState read() const { return cli::readDesignText(text_, "design"); }

private:
    Design(std::string text, RunState& run) : text_(std::move(text)) {
        try {
            stored_ = buildParameterText(run, FixedLocaleSource::point());
        } catch (const ZelmError& error) {
            throw CommandExit(cli::kExitRefused,
                              std::string("the design cannot be written: ") + error.what());
        }
    }
    std::string text_;
    std::string stored_;
};

// The design text as `zelm-shaft normalize` writes it, with the user's decimal separator.
std::string normalizedText(const Design& design) {
    RunState run = design.read();
    try {
        return buildParameterText(run, userLocale());
    } catch (const ZelmError& error) {
        throw CommandExit(cli::kExitRefused, std::string("the design cannot be written: ") + error.what());
    }
}

std::vector<std::string> splitFields(std::string_view text) {
    constexpr std::string_view kBlank = " \t\r\n\v\f";
    const std::size_t first = text.find_first_not_of(kBlank);
    text = first == std::string_view::npos ? std::string_view()
                                           : text.substr(first, text.find_last_not_of(kBlank) - first + 1);
    std::vector<std::string> fields;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(fieldSeparator, start);
        fields.emplace_back(
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) {
            return fields;
        }
        start = end + fieldSeparator.size();
    }
}

// The dict of a design: the fields of its text by name. Whole numbers and booleans come from the
// stored form; numbers from the text as given (either decimal separator), so that no digit is lost.
py::dict designDict(const Design& design) {
    const std::vector<std::string> fields = splitFields(design.storedText());
    const std::vector<std::string> given = splitFields(design.text());
    if (given.size() != fields.size()) {
        throw CommandExit(cli::kExitRefused, "the design cannot be written as a dict");
    }
    std::size_t next = 0;
    const auto value = [&](FieldKind kind) -> py::object {
        const std::string& field = fields.at(next);
        const std::string& number = given.at(next++);
        switch (kind) {
        case FieldKind::Boolean:
            return py::bool_(field == "True");
        case FieldKind::Integer:
            return py::int_(parsePlainInteger(field).value());
        case FieldKind::Number:
            break;
        }
        return py::float_(parsePlainDouble(number).value_or(parsePlainDouble(field).value()));
    };
    const auto item = [&](const std::vector<FieldSpec>& specs, py::dict& into) {
        for (const FieldSpec& spec : specs) {
            into[spec.key] = value(spec.kind);
        }
    };
    py::dict out;
    out["standard"] = py::int_(std::stoll(fields.at(next++).substr(6)));
    const long long sectionCount = value(FieldKind::Integer).cast<long long>();
    const long long supportCount = value(FieldKind::Integer).cast<long long>();
    const long long loadCount = value(FieldKind::Integer).cast<long long>();
    py::list sections, supports, loads;
    for (long long i = 0; i < sectionCount; ++i) {
        py::dict section;
        const long long type = parsePlainInteger(fields.at(next++)).value();
        section["type"] = kSectionTypeNames.at(static_cast<std::size_t>(type));
        item({kSectionFields.begin() + 1, kSectionFields.end()}, section);
        item(featureFields(type), section);
        sections.append(section);
    }
    for (long long i = 0; i < supportCount; ++i) {
        py::dict support;
        item(kSupportFields, support);
        supports.append(support);
    }
    for (long long i = 0; i < loadCount; ++i) {
        py::dict load;
        item(kLoadFields, load);
        loads.append(load);
    }
    py::dict material;
    item(kMaterialFields, material);
    out["sections"] = sections;
    out["supports"] = supports;
    out["loads"] = loads;
    out["material"] = material;
    return out;
}

Design designOf(const py::object& source, const py::kwargs& kwargs) {
    if (!source.is_none() && kwargs.size() > 0) {
        throw py::type_error("Design() takes a design text, a dict or keyword arguments, not several");
    }
    if (py::isinstance<py::str>(source)) {
        return Design::fromText(source.cast<std::string>());
    }
    if (py::isinstance<py::dict>(source)) {
        return Design::fromDict(source.cast<py::dict>());
    }
    if (source.is_none()) {
        return Design::fromDict(kwargs);
    }
    throw py::type_error("Design() takes a design text (str), a dict or keyword arguments");
}

// ---- JSON to Python ----

py::object pythonOf(const ResultJson& value) {
    switch (value.type()) {
    case ResultJson::value_t::null:
        return py::none();
    case ResultJson::value_t::boolean:
        return py::bool_(value.get<bool>());
    case ResultJson::value_t::number_integer:
        return py::int_(value.get<long long>());
    case ResultJson::value_t::number_unsigned:
        return py::int_(value.get<unsigned long long>());
    case ResultJson::value_t::number_float:
        return py::float_(value.get<double>());
    case ResultJson::value_t::string:
        return py::str(value.get<std::string>());
    case ResultJson::value_t::array: {
        py::list list;
        for (const ResultJson& element : value) {
            list.append(pythonOf(element));
        }
        return list;
    }
    case ResultJson::value_t::object: {
        py::dict dict;
        for (auto it = value.begin(); it != value.end(); ++it) {
            dict[py::str(it.key())] = pythonOf(it.value());
        }
        return dict;
    }
    default:
        break;
    }
    return py::none();
}

// ---- Results ----

// A calculated design. The largest values along the shaft take a pass over every millimetre
// (longer than the calculation itself for a long shaft), so they are found when first asked for,
// from the forces as the calculation left them.
struct Result {
    std::shared_ptr<CalculatedDesign> design;
    std::shared_ptr<const PointForceInputs> forces;

    const LargestValues& largest() const {
        // With the GIL held: one thread finds them, the others see them found.
        if (!design->summary.largest) {
            design->summary.largest = largestValues(*forces, design->tables, design->lengthMm);
        }
        return *design->summary.largest;
    }
};

ElasticLineMethod methodOf(const std::string& method) {
    const std::optional<ElasticLineMethod> named = methodNamed(method);
    if (!named) {
        throw InputFailure{"method: \"" + method + "\" is not a calculation method (" +
                               methodName(ElasticLineMethod::Millimetre) + ", " +
                               methodName(ElasticLineMethod::Exact) + ")",
                           py::str("method")};
    }
    return *named;
}

Result calculated(const Design& design, const std::string& method) {
    Result result{std::make_shared<CalculatedDesign>(), nullptr};
    CalculatedDesign& d = *result.design;
    d.method = methodOf(method);
    {
        py::gil_scoped_release released;
        d.run = design.read();
        cli::calculateSummary(d, commandTexts(), {}, false);
        result.forces =
            std::make_shared<const PointForceInputs>(PointForceInputs::capture(d.run.shaftModel(), d.state));
    }
    return result;
}

// A read-only array over memory the result owns: no copy.
py::array_t<double> view(const std::vector<double>& values, const py::object& owner) {
    py::array_t<double> array({static_cast<py::ssize_t>(values.size())},
                              {static_cast<py::ssize_t>(sizeof(double))}, values.data(), owner);
    py::detail::array_proxy(array.ptr())->flags &= ~py::detail::npy_api::NPY_ARRAY_WRITEABLE_;
    return array;
}

py::array_t<double> matrix(std::size_t rows, const std::function<std::array<double, 2>(std::size_t)>& row) {
    py::array_t<double> array({static_cast<py::ssize_t>(rows), py::ssize_t{2}});
    auto cells = array.mutable_unchecked<2>();
    for (std::size_t i = 0; i < rows; ++i) {
        const auto values = row(i);
        cells(static_cast<py::ssize_t>(i), 0) = values[0];
        cells(static_cast<py::ssize_t>(i), 1) = values[1];
    }
    return array;
}

py::dict evaluate(const Result& result, double x) {
    CalculatedDesign& d = *result.design;
    cli::requireOnShaft(x, d.lengthMm, "x");
    PointValues v;
    try {
        v = pointValues(d.run.shaftModel(), d.state, x, d.tables.method);
    } catch (const ZelmError& error) {
        throw CommandExit(cli::kExitRefused, std::string("the evaluation failed: ") + error.what());
    }
    py::dict out;
    out["x_mm"] = v.x;
    const char* const planes[] = {"xy", "xz", "sum"};
    for (std::size_t k = 0; k < 3; ++k) {
        out[py::str(std::string("shear_force_") + planes[k] + "_N")] = v.shearForce[k];
        out[py::str(std::string("bending_moment_") + planes[k] + "_Nm")] = v.bendingMoment[k];
        out[py::str(std::string("bending_stress_") + planes[k] + "_MPa")] = v.bendingStress[k];
        out[py::str(std::string("shear_stress_") + planes[k] + "_MPa")] = v.shearStress[k];
    }
    out["torsional_stress_MPa"] = v.torsionalStress;
    out["axial_stress_MPa"] = v.axialStress;
    return out;
}

// ---- Checks and the report ----

// A Python value as JSON: dicts, lists and tuples, numbers, texts, booleans and None.
ResultJson jsonOf(const py::handle& value, const std::string& path) {
    if (value.is_none()) {
        return nullptr;
    }
    if (py::isinstance<py::bool_>(value)) {
        return value.cast<bool>();
    }
    if (py::isinstance<py::int_>(value)) {
        return value.cast<long long>();
    }
    if (py::isinstance<py::float_>(value)) {
        return value.cast<double>();
    }
    if (py::isinstance<py::str>(value)) {
        return value.cast<std::string>();
    }
    if (py::isinstance<py::dict>(value)) {
        ResultJson object = ResultJson::object();
        for (const auto& item : py::reinterpret_borrow<py::dict>(value)) {
            const std::string key = py::str(item.first);
            object[key] = jsonOf(item.second, path + "." + key);
        }
        return object;
    }
    if (py::isinstance<py::list>(value) || py::isinstance<py::tuple>(value)) {
        ResultJson array = ResultJson::array();
        std::size_t i = 0;
        for (const auto& element : value) {
            array.push_back(jsonOf(element, path + "[" + std::to_string(i++) + "]"));
        }
        return array;
    }
    throw InputFailure{path + ": not a number, text, bool, None, list or dict", py::str(path)};
}

// What a check is asked with: the settings (a dict and keywords, as a batch line's "settings"),
// the record of a check settings file, and whether the sign-off checks were set up (a record or a
// default radius given), as the report needs to know.
struct PythonCheckInput {
    cli::CheckInput input;
    bool signOff = false;
};

PythonCheckInput checkInputOf(const py::object& settings, const py::kwargs& kwargs,
                              const py::object& settingsFile) {
    py::dict all;
    if (!settings.is_none()) {
        all = asDict(settings, "settings");
    }
    for (const auto& item : kwargs) {
        all[item.first] = item.second;
    }
    PythonCheckInput out;
    CheckSettingsRecord fallback;
    if (!settingsFile.is_none()) {
        const std::string path = py::module_::import("os").attr("fspath")(settingsFile).cast<std::string>();
        fallback = cli::readCheckSettings(path, std::nullopt);
        out.signOff = true;
    }
    const ResultJson json = jsonOf(all, "settings");
    for (const char* key : {"format", "version", "material", "fatigue", "bearings", "default_radius"}) {
        out.signOff = out.signOff || json.contains(key);
    }
    out.input = cli::checkInputOf(json, fallback, {}, "");
    return out;
}

struct Checked {
    CalculatedDesign design;
    CheckSettings settings;
    cli::DesignChecks checks;
};

// Reads, calculates and checks as `zelm-shaft check` does; without the GIL.
void checkDesign(const Design& design, const cli::CheckInput& input, ElasticLineMethod method, Checked& out) {
    py::gil_scoped_release released;
    out.settings = cli::checkSettingsFor(input.request, input.record, "");
    out.design.run = design.read();
    out.design.method = method;
    out.design.lengthMm =
        cli::calculateDesign(out.design.run, out.design.state, out.design.tables, commandTexts(), method);
    takeMaterialStrengths(out.design.run, productSettings(), out.settings);
    out.checks = cli::checkDesign(out.design, out.settings, input.record);
}

// The checks of a design already calculated; without the GIL.
py::object checkResult(const Result& result, const py::object& settings, const py::object& settingsFile,
                       const py::kwargs& kwargs) {
    const cli::CheckInput input = checkInputOf(settings, kwargs, settingsFile).input;
    ResultJson checks;
    {
        py::gil_scoped_release released;
        CheckSettings checkSettings = cli::checkSettingsFor(input.request, input.record, "");
        takeMaterialStrengths(result.design->run, productSettings(), checkSettings);
        checks = cli::checksJson(cli::checkDesign(*result.design, checkSettings, input.record), checkSettings,
                                 result.design->tables.method);
    }
    return pythonOf(checks);
}

// The static strength check alone (the "strength" object of check()); without the GIL.
py::object strengthResult(const Result& result, const py::object& settings, const py::kwargs& kwargs) {
    const cli::CheckInput input = checkInputOf(settings, kwargs, py::none()).input;
    ResultJson strength;
    {
        py::gil_scoped_release released;
        CheckSettings checkSettings = cli::checkSettingsFor(input.request, input.record, "");
        takeMaterialStrengths(result.design->run, productSettings(), checkSettings);
        try {
            strength = cli::strengthJson(
                checkStrength(result.design->run.shaftModel(), result.design->state, checkSettings),
                checkSettings);
        } catch (const ZelmError& error) {
            throw CommandExit(cli::kExitRefused,
                              std::string("the checks cannot be computed: ") + error.what());
        }
    }
    return pythonOf(strength);
}

// A file the report or the part cannot write: OSError.
struct WriteFailure {
    std::string message;
};

// build() of a module made without the part builder: NotImplementedError.
struct PartBuilderMissing {};

// The directory of this module's shared object, for the settings of a build tree.
std::string modulePath() {
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&modulePath), &info) != 0 && info.dli_fname != nullptr) {
        return info.dli_fname;
    }
    return {};
}

} // namespace

} // namespace zelm::python

using namespace zelm::python;
using zelm::python::Design;

PYBIND11_MODULE(zelm_shaft, m) {
    m.doc() = R"(ZELM Shaft: stepped shafts on two bearings, calculated from Python.

A Design is read from a design text (as `zelm-shaft` reads design files) or built from a dict or
keyword arguments in the units of the design text (lengths in metres, forces in N, moments in
N*m, moduli in N/mm^2, density in kg/m^3). calculate() gives a Result with the reactions, slopes,
deflections, largest values and the nine per-millimetre tables as NumPy arrays; check() the
strength, critical speed, bearing slope and verification checks; report() the HTML report.
Every number equals what `zelm-shaft calc --json` and `zelm-shaft check --json` print.

The calculation runs without the GIL: threads calculating different designs run side by side.)";
    zelm::setProductLibrary(modulePath());
    m.attr("__version__") = std::string(zelm::productVersion());

    static py::exception<InputFailure> designError(m, "DesignError", PyExc_ValueError);
    designError.doc() =
        "A design, setting or position that cannot be taken; `field` names it: the number "
        "of the design text's field (int), a key of the design dict or settings (str), or None.";
    static py::exception<CommandExit> calculationError(m, "CalculationError", PyExc_RuntimeError);
    calculationError.doc() = "A design the calculation, the checks or the report refuse (supports off their "
                             "sections, torques that do not balance, ...).";
    py::register_exception_translator([](std::exception_ptr failure) {
        const auto raise = [](py::object& type, const std::string& message, py::object field) {
            py::object error = type(message);
            error.attr("field") = std::move(field);
            PyErr_SetObject(type.ptr(), error.ptr());
        };
        try {
            if (failure) {
                std::rethrow_exception(failure);
            }
        } catch (const WriteFailure& error) {
            PyErr_SetString(PyExc_OSError, error.message.c_str());
        } catch (const PartBuilderMissing&) {
            PyErr_SetString(
                PyExc_NotImplementedError,
                "this zelm_shaft module was built without the part builder (ZELM_PYTHON_PART=OFF): "
                "build() is not available; `zelm-shaft build` builds the part");
        } catch (const InputFailure& error) {
            raise(designError, error.message, error.field);
        } catch (const zelm::cli::DesignReadError& error) {
            raise(designError, error.what(),
                  error.field() == 0 ? py::object(py::none()) : py::int_(error.field()));
        } catch (const zelm::cli::SettingError& error) {
            raise(designError, error.what(), py::str(error.setting()));
        } catch (const CommandExit& error) {
            if (error.status() == zelm::cli::kExitUnreadable) {
                raise(designError, error.what(), py::none());
            } else {
                raise(calculationError, error.what(), py::none());
            }
        }
    });

    py::class_<Design>(m, "Design", R"(A shaft design: sections, supports, load stations and material.

Design(text) reads a design text strictly (the form of `zelm-shaft default`, fields joined by
"#ER#"); Design(dict) and Design(**kwargs) build one from
  standard=1,
  sections=[{"type": "cylinder"|"ring_groove"|"keyway"|"locknut_groove"|"cone" (or 0-4),
             "diameter": m, "length": m, "feature_from_right": False, <feature fields>}],
  supports=[{"section": 1-based, "distance": m from the section's left end, "axially_rigid": False}],
  loads=[{"section", "distance", "force_xy": N, "force_xz": N, "moment_xy": N*m, "moment_xz": N*m,
          "axial_force": N, "torque": N*m}],
  material={"index": 0, "E": 210000, "G": 81000, "density": 7850}.
Feature fields: ring_groove groove_distance, groove_width, groove_diameter, active_length
(default length - (groove_distance + groove_width)); keyway keyway_width, keyway_depth,
keyway_length, edge_distance; locknut_groove groove_width, groove_depth, zone_length,
groove_radius, active_length (default length - zone_length), thread_length; cone other_diameter.
A value the command line would refuse raises DesignError naming the field.)")
        .def(py::init(&designOf), py::arg("source") = py::none(),
             "Reads a design text (str) or builds the design from a dict or keyword arguments.")
        .def("to_text", &normalizedText,
             "The design text as `zelm-shaft normalize` writes it (the user's decimal separator).")
        .def("to_dict", &designDict, "The design as a dict of the form Design() takes.")
        .def("__eq__", [](const Design& a, const Design& b) { return a.storedText() == b.storedText(); })
        .def("__hash__", [](const Design& d) { return py::hash(py::str(d.storedText())); })
        .def("__repr__",
             [](const Design& d) {
                 return "Design(" + py::repr(py::str(d.storedText())).cast<std::string>() + ")";
             })
        .def(py::pickle(
            [](const Design& d) { return py::make_tuple(d.text()); },
            [](const py::tuple& state) { return Design::fromText(state[0].cast<std::string>()); }));

    py::class_<Result>(m, "Result", R"(A calculated design. Arrays are read-only; the tables are views on the
result's own memory (no copy). Units are in the names: mm, N, N*m, rad, MPa.)")
        .def_property_readonly(
            "length_mm", [](const Result& r) { return r.design->summary.lengthMm; },
            "Total length of the shaft, mm.")
        .def_property_readonly(
            "shaft_weight_N", [](const Result& r) { return r.design->summary.shaftWeight; },
            "Weight of the shaft, N.")
        .def_property_readonly(
            "material",
            [](const Result& r) {
                const auto& s = r.design->summary;
                py::dict d;
                d["E_N_per_mm2"] = s.modElasShaft;
                d["G_N_per_mm2"] = s.modRigidity;
                d["density_kg_per_m3"] = s.spMassShaft;
                return d;
            },
            "The material values the calculation used.")
        .def_property_readonly(
            "support_positions_mm",
            [](const Result& r) {
                const auto& s = r.design->summary.supports;
                py::array_t<double> a(static_cast<py::ssize_t>(s.size()));
                for (std::size_t i = 0; i < s.size(); ++i) {
                    a.mutable_at(static_cast<py::ssize_t>(i)) = s[i].positionMm;
                }
                return a;
            },
            "Positions of support 1 and 2 from the shaft's left end, mm.")
        .def_property_readonly(
            "reactions_N",
            [](const Result& r) {
                const auto& s = r.design->summary.supports;
                return matrix(s.size(), [&](std::size_t i) {
                    return std::array{s[i].reactionXY, s[i].reactionXZ};
                });
            },
            "Support reactions, shape (2, 2): [support, plane xy/xz], N.")
        .def_property_readonly(
            "slopes_rad",
            [](const Result& r) {
                const auto& s = r.design->summary.supports;
                return matrix(s.size(), [&](std::size_t i) {
                    return std::array{s[i].rotationXY, s[i].rotationXZ};
                });
            },
            "Slopes at the supports as the result lists show them, shape (2, 2): [support, plane], rad.")
        .def_property_readonly(
            "engine_slopes_rad",
            [](const Result& r) {
                const auto& s = r.design->summary.supports;
                return matrix(s.size(), [&](std::size_t i) {
                    return std::array{s[i].engineRotationXY, s[i].engineRotationXZ};
                });
            },
            "Slopes at the supports as the calculation run wrote them (moment-area), rad.")
        .def_property_readonly(
            "load_positions_mm",
            [](const Result& r) {
                const auto& p = r.design->summary.loadPositions;
                return py::array_t<double>(static_cast<py::ssize_t>(p.size()), p.data());
            },
            "Positions of the load stations, mm.")
        .def_property_readonly(
            "deflections_mm",
            [](const Result& r) {
                std::vector<std::array<double, 2>> rows;
                for (const auto& row : r.design->summary.rows) {
                    if (row.kind == zelm::ResultRowKind::LoadDeflection) {
                        rows.push_back({row.xy.value_or(NAN), row.xz.value_or(NAN)});
                    }
                }
                return matrix(rows.size(), [&](std::size_t i) { return rows[i]; });
            },
            "Deflection under each load station, shape (loads, 2): [load, plane], mm; NaN where the "
            "tables have no value.")
        .def_property_readonly(
            "largest",
            [](const Result& r) {
                const zelm::LargestValues& l = r.largest();
                py::dict d;
                const auto pair = [](const zelm::Extreme& e) { return py::make_tuple(e.value, e.x); };
                d["moment_Nm"] = pair(l.moment);
                d["deflection_mm"] = pair(l.deflection);
                d["bending_stress_MPa"] = pair(l.bendingStress);
                d["shear_stress_MPa"] = pair(l.shearStress);
                d["torsional_stress_MPa"] = pair(l.torsionalStress);
                d["axial_stress_MPa"] = pair(l.axialStress);
                return d;
            },
            "Largest values along the shaft: name -> (value with its sign, first position in mm).")
        .def_property_readonly(
            "tables",
            [](const py::object& self) {
                const zelm::ResultTables& t = self.cast<const Result&>().design->tables;
                py::dict d;
                for (std::size_t i = 0; i < zelm::kResultTableColumns.size(); ++i) {
                    d[zelm::cli::kResultTableNames[i]] = view(t.*zelm::kResultTableColumns[i], self);
                }
                return d;
            },
            "The nine per-millimetre tables (index = x in mm), read-only views without a copy.")
        .def("check", &checkResult, py::arg("settings") = py::none(), py::kw_only(),
             py::arg("settings_file") = py::none(),
             "The checks of this calculated design (by its method), as check() gives them.")
        .def("strength", &strengthResult, py::arg("settings") = py::none(),
             "The static strength check alone: check()[\"strength\"] without the other checks' work.")
        .def("evaluate", &evaluate, py::arg("x"),
             "Shear forces, bending moments and stresses at x mm from the left end (as calc --at).")
        .def(
            "to_dict",
            [](const Result& r, bool tables) {
                return pythonOf(zelm::cli::calcJson(r.design->summary, r.design->tables, tables));
            },
            py::arg("tables") = false, "The object `zelm-shaft calc --json` prints ([--tables]).");

    m.def(
        "calculate",
        [](const Design& design, const std::string& method) { return calculated(design, method); },
        py::arg("design"), py::arg("method") = "millimetre",
        R"(Calculates the design on its two supports as `zelm-shaft calc --method` does: "millimetre" (the
per-millimetre slopes and deflections) or "exact" (sampled from the exact elastic line).
Raises CalculationError when the calculation refuses the design.)");
    m.def(
        "check",
        [](const Design& design, const py::object& settings, const std::string& method,
           const py::object& settingsFile, const py::kwargs& kwargs) {
            const PythonCheckInput input = checkInputOf(settings, kwargs, settingsFile);
            const zelm::ElasticLineMethod named = methodOf(method);
            Checked checked;
            checkDesign(design, input.input, named, checked);
            return pythonOf(
                zelm::cli::checksJson(checked.checks, checked.settings, checked.design.tables.method));
        },
        py::arg("design"), py::arg("settings") = py::none(), py::kw_only(), py::arg("method") = "millimetre",
        py::arg("settings_file") = py::none(),
        R"(The checks of `zelm-shaft check --json` as a dict: static strength, critical speed, bearing
slopes, the verification against the exact elastic line, fatigue by DIN 743 and the bearings'
rating life by ISO 281.
settings (a dict and/or keywords), as a `zelm-shaft batch` line's "settings":
  yield, tensile (N/mm^2; else the database material's), speed (rpm), bearing1, bearing2 (bearing
  types as `zelm-shaft check --help` lists them), default_radius (mm, as --default-radius), and
  optionally a check settings record's keys (format, version, material, fatigue, bearings;
  docs/checks.md), which then take the place of settings_file.
settings_file: a check settings file (JSON), as `zelm-shaft check --settings FILE`.
method: "millimetre" or "exact", as `zelm-shaft check --method`.)");
    m.def(
        "report",
        [](const Design& design, const std::string& html, const std::optional<std::string>& csv,
           const py::object& settings, const std::string& name, const std::string& method,
           const py::object& settingsFile) {
            const PythonCheckInput input = checkInputOf(settings, py::kwargs(), settingsFile);
            const zelm::ElasticLineMethod named = methodOf(method);
            Checked checked;
            checkDesign(design, input.input, named, checked);
            py::gil_scoped_release released;
            const zelm::cli::ReportPages pages =
                zelm::cli::makeReport(checked.design, checked.checks, checked.settings, commandTexts(), name,
                                      csv.has_value(), input.signOff);
            std::vector<std::pair<std::string, std::string>> outputs{{html, pages.html}};
            if (csv) {
                outputs.emplace_back(*csv, pages.csv);
            }
            try {
                zelm::cli::writeOutputFiles(outputs);
            } catch (const CommandExit& error) {
                throw WriteFailure{error.what()};
            }
        },
        py::arg("design"), py::kw_only(), py::arg("html"), py::arg("csv") = py::none(),
        py::arg("settings") = py::none(), py::arg("name") = "design", py::arg("method") = "millimetre",
        py::arg("settings_file") = py::none(),
        "Writes the calculation report (`zelm-shaft report`): the HTML page, and the tables as CSV; "
        "settings,\n"
        "settings_file and method as check() takes them (the sign-off sections once check settings are "
        "given).");

#ifdef ZELM_PYTHON_PART
    m.attr("HAS_PART_BUILDER") = true;
#else
    m.attr("HAS_PART_BUILDER") = false;
#endif
    m.def(
        "build",
        [](const Design& design, const py::object& step, const py::object& stl, double deflection,
           const py::object& settingsFile) {
            const auto pathOf = [](const py::object& path) {
                return py::module_::import("os").attr("fspath")(path).cast<std::string>();
            };
            const std::string stepFile = pathOf(step);
            const std::optional<std::string> stlFile =
                stl.is_none() ? std::nullopt : std::optional<std::string>(pathOf(stl));
#ifdef ZELM_PYTHON_PART
            if (stepFile.empty() || (stlFile && stlFile->empty())) {
                throw InputFailure{std::string(stepFile.empty() ? "step" : "stl") +
                                       ": the file name is empty",
                                   py::str(stepFile.empty() ? "step" : "stl")};
            }
            if (!(deflection >= zelm::cli::kSmallestStlDeflection &&
                  deflection <= zelm::cli::kLargestStlDeflection)) {
                throw InputFailure{"deflection: the mesh's distance from the solid must lie between " +
                                       zelm::trimmedDecimalText(zelm::cli::kSmallestStlDeflection, 3) +
                                       " and " +
                                       zelm::trimmedDecimalText(zelm::cli::kLargestStlDeflection, 3) + " mm",
                                   py::str("deflection")};
            }
            zelm::RunState run = design.read();
            const zelm::CheckSettingsRecord checks =
                settingsFile.is_none() ? zelm::CheckSettingsRecord{}
                                       : zelm::cli::readCheckSettings(pathOf(settingsFile), std::nullopt);
            py::gil_scoped_release released;
            try {
                zelm::cli::buildPart(run, checks, stepFile, stlFile, deflection);
            } catch (const CommandExit& error) {
                if (error.status() == zelm::cli::kExitUnreadable) {
                    throw WriteFailure{error.what()};
                }
                throw;
            }
#else
            (void)design;
            (void)deflection;
            (void)settingsFile;
            throw PartBuilderMissing{};
#endif
        },
        py::arg("design"), py::kw_only(), py::arg("step"), py::arg("stl") = py::none(),
        py::arg("deflection") = zelm::kStlDeflection, py::arg("settings_file") = py::none(),
        R"(Builds the design as a 3D part, as `zelm-shaft build` does: the STEP file holding the solid,
the design and the check settings (settings_file: a check settings JSON file, as `build --settings`;
the defaults without it), and with stl also its binary STL mesh (deflection: the mesh's largest distance from
the solid, mm). Both files are written, or neither (OSError naming the file); a part that cannot
be built raises CalculationError. Needs the part builder: HAS_PART_BUILDER tells whether this
module has it; without it build() raises NotImplementedError.)");
}
