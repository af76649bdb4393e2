// The JSON of calc --json against its documented schema (docs/calc-json.schema.json): every key the
// program writes is documented with its type, and every documented key that must be there is.
// The checker knows the part of JSON Schema the document uses: type (one or a list), properties,
// required, additionalProperties false, items, minItems, maxItems and "$ref": "#/$defs/NAME".
#include "CliTestSupport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace zelm::clitest;
using nlohmann::json;

const std::filesystem::path kSchemaFile =
    std::filesystem::path(ZELM_SOURCE_DIR) / "docs/calc-json.schema.json";
const std::filesystem::path kGolden = testSourceFolder() / "golden/calc";

bool hasType(const json& value, const std::string& type) {
    if (type == "number") {
        return value.is_number();
    }
    if (type == "integer") {
        return value.is_number_integer() || value.is_number_unsigned();
    }
    if (type == "string") {
        return value.is_string();
    }
    if (type == "object") {
        return value.is_object();
    }
    if (type == "array") {
        return value.is_array();
    }
    if (type == "null") {
        return value.is_null();
    }
    if (type == "boolean") {
        return value.is_boolean();
    }
    ADD_FAILURE() << "the checker does not know the type " << type;
    return false;
}

// The faults of value against schema, each with its path; empty when it conforms.
void check(const json& value, const json& schema, const json& root, const std::string& path,
           std::vector<std::string>& faults) {
    if (schema.contains("$ref")) {
        const std::string ref = schema["$ref"];
        const std::string prefix = "#/$defs/";
        if (ref.rfind(prefix, 0) != 0 || !root["$defs"].contains(ref.substr(prefix.size()))) {
            faults.push_back(path + ": unknown $ref " + ref);
            return;
        }
        check(value, root["$defs"][ref.substr(prefix.size())], root, path, faults);
    }
    if (schema.contains("type")) {
        const json& type = schema["type"];
        bool matches = false;
        for (const json& one : type.is_array() ? type : json::array({type})) {
            matches = matches || hasType(value, one.get<std::string>());
        }
        if (!matches) {
            faults.push_back(path + ": " + value.type_name() + " where " + type.dump() + " is documented");
            return;
        }
    }
    if (value.is_object()) {
        const json properties = schema.value("properties", json::object());
        for (const json& key : schema.value("required", json::array())) {
            if (!value.contains(key.get<std::string>())) {
                faults.push_back(path + ": the required key " + key.get<std::string>() + " is missing");
            }
        }
        for (const auto& [key, member] : value.items()) {
            if (properties.contains(key)) {
                check(member, properties[key], root, path + "/" + key, faults);
            } else if (schema.value("additionalProperties", true) == false) {
                faults.push_back(path + "/" + key + ": not documented");
            }
        }
    }
    if (value.is_array()) {
        if (schema.contains("minItems") && value.size() < schema["minItems"].get<std::size_t>()) {
            faults.push_back(path + ": fewer items than " + schema["minItems"].dump());
        }
        if (schema.contains("maxItems") && value.size() > schema["maxItems"].get<std::size_t>()) {
            faults.push_back(path + ": more items than " + schema["maxItems"].dump());
        }
        if (schema.contains("items")) {
            for (std::size_t i = 0; i < value.size(); ++i) {
                check(value[i], schema["items"], root, path + "/" + std::to_string(i), faults);
            }
        }
    }
}

std::vector<std::string> faultsOf(const json& value, const json& schema) {
    std::vector<std::string> faults;
    check(value, schema, schema, "", faults);
    return faults;
}

json schema() {
    return json::parse(readFile(kSchemaFile));
}

// Every property of the schema, at any depth, carries a description.
void expectDescribed(const json& schema, const std::string& path) {
    if (!schema.is_object()) {
        return;
    }
    const json properties = schema.value("properties", json::object());
    for (const auto& [key, member] : properties.items()) {
        EXPECT_TRUE(member.contains("description")) << path + "/" + key << " has no description";
        expectDescribed(member, path + "/" + key);
    }
    if (schema.contains("items")) {
        expectDescribed(schema["items"], path + "/items");
    }
}

} // namespace

TEST(CalcJsonSchema, OutputConformsWithEveryOption) {
    const json documented = schema();
    for (const char* arguments :
         {"calc --json default-shaft.txt", "calc --json --tables --at 0,12.5,60 gearbox-shaft.txt",
          "calc --json --at 100 line-shaft.txt",
          "calc --json --tables --method exact --at 5 gearbox-shaft.txt"}) {
        const CliRun run = runCli(arguments, inGoldenFolder(kGolden));
        ASSERT_EQ(run.status, 0) << arguments << ": " << run.err;
        const std::vector<std::string> faults = faultsOf(json::parse(run.out), documented);
        EXPECT_TRUE(faults.empty()) << arguments << ":\n" << testing::PrintToString(faults);
    }
}

TEST(CalcJsonSchema, TheCheckerFindsWhatTheSchemaForbids) {
    const json documented = schema();
    json output = json::parse(runCli("calc --json --at 10 default-shaft.txt", inGoldenFolder(kGolden)).out);
    ASSERT_TRUE(faultsOf(output, documented).empty());
    json extraKey = output;
    extraKey["supports"][0]["undocumented"] = 1;
    json wrongType = output;
    wrongType["total_length_mm"] = "110";
    json missing = output;
    missing["points"][0].erase("axial_stress_MPa");
    json threeSupports = output;
    threeSupports["supports"].push_back(output["supports"][0]);
    for (const json* broken : {&extraKey, &wrongType, &missing, &threeSupports}) {
        EXPECT_FALSE(faultsOf(*broken, documented).empty()) << broken->dump().substr(0, 200);
    }
}

TEST(CalcJsonSchema, EveryKeyIsDescribed) {
    const json documented = schema();
    expectDescribed(documented, "");
    for (const auto& [name, definition] : documented["$defs"].items()) {
        EXPECT_TRUE(definition.contains("description")) << name;
    }
}
