// STEP string literals and the custom-property entities of the product's files.
#include "part/StepText.h"

#include "support/ZelmError.h"

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <unordered_map>
#include <vector>

namespace zelm {

namespace {

// The largest entity number read: more than any file holds, and far from overflow.
constexpr long kLargestEntityNumber = 999'999'999'999L;
// The deepest nesting of lists read; the product's own entities nest three deep.
constexpr int kDeepestList = 64;

[[noreturn]] void invalid(const std::string& why) {
    throw ZelmError(ErrorKind::InvalidValue, why);
}

// The name of entity number: "#" and the number. (Built by appending: GCC 12 warns falsely about
// overlapping copies for a literal put in front of a temporary string.)
std::string entityName(long number) {
    std::string name(1, '#');
    name += std::to_string(number);
    return name;
}

// Appends a STEP string's encoded contents between apostrophes.
void appendQuoted(std::string& out, const std::string& encoded) {
    out += '\'';
    out += encoded;
    out += '\'';
}

// Reads one UTF-8 character at text[i]; i moves past it.
char32_t nextCodePoint(std::string_view text, size_t& i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    int extra = 0;
    char32_t code = 0;
    if (lead < 0x80) {
        ++i;
        return lead;
    } else if ((lead & 0xE0) == 0xC0) {
        extra = 1;
        code = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2;
        code = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3;
        code = lead & 0x07;
    } else {
        invalid("the text is not UTF-8");
    }
    if (i + static_cast<size_t>(extra) >= text.size()) {
        invalid("the text is not UTF-8");
    }
    for (int k = 1; k <= extra; ++k) {
        const unsigned char next = byte(i + static_cast<size_t>(k));
        if ((next & 0xC0) != 0x80) {
            invalid("the text is not UTF-8");
        }
        code = (code << 6) | (next & 0x3F);
    }
    static const char32_t smallest[] = {0, 0x80, 0x800, 0x10000};
    if (code < smallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        invalid("the text is not UTF-8");
    }
    i += static_cast<size_t>(extra) + 1;
    return code;
}

void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string hex(char32_t value, int digits) {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%0*X", digits, static_cast<unsigned>(value));
    return buffer;
}

// Reads hexDigits hex digits at contents[i].
char32_t readHex(std::string_view contents, size_t& i, int hexDigits) {
    char32_t value = 0;
    for (int k = 0; k < hexDigits; ++k, ++i) {
        if (i >= contents.size()) {
            invalid("a STEP string ends inside an escape");
        }
        const char c = contents[i];
        int digit = 0;
        if (c >= '0' && c <= '9') {
            digit = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digit = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digit = c - 'a' + 10;
        } else {
            invalid("a STEP string holds a malformed escape");
        }
        value = value * 16 + static_cast<char32_t>(digit);
    }
    return value;
}

bool startsWith(std::string_view text, size_t at, std::string_view prefix) {
    return text.substr(at, prefix.size()) == prefix;
}

// ---- A small reader of the DATA section ----

struct StepValue {
    enum class Kind { String, Reference, List, Other } kind = Kind::Other;
    std::string text; // a string's contents as written, or the token
    long reference = 0;
    std::vector<StepValue> items;
};

struct StepEntity {
    long id = 0;
    std::string type; // empty for a complex entity
    std::vector<StepValue> arguments;
};

class DataReader {
public:
    explicit DataReader(std::string_view text) : text_(text) {}

    // The entities of the DATA section. Those whose type wanted accepts get their arguments
    // read; the others keep their number and type, or are left out unless keepOthers.
    std::vector<StepEntity> entities(const std::function<bool(std::string_view)>& wanted,
                                     bool keepOthers = true) {
        std::vector<StepEntity> result;
        entity_ = 0;
        const size_t data = findKeyword("DATA;", 0);
        if (data == std::string_view::npos) {
            return result;
        }
        pos_ = data + 5;
        while (true) {
            skipSpace();
            if (pos_ >= text_.size() || startsWith(text_, pos_, "ENDSEC")) {
                break;
            }
            if (text_[pos_] != '#') {
                invalid("the DATA section holds something that is not an entity");
            }
            ++pos_;
            StepEntity entity;
            entity_ = 0;
            entity.id = number();
            entity_ = entity.id;
            skipSpace();
            expect('=');
            skipSpace();
            if (pos_ < text_.size() && text_[pos_] == '(') {
                skipStatement();
            } else {
                const size_t start = pos_;
                while (pos_ < text_.size() &&
                       (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '_')) {
                    ++pos_;
                }
                const std::string_view type = text_.substr(start, pos_ - start);
                if (wanted(type)) {
                    entity.type = std::string(type);
                    skipSpace();
                    entity.arguments = list();
                    skipSpace();
                    expect(';');
                } else {
                    skipStatement();
                    if (!keepOthers) {
                        continue;
                    }
                    entity.type = std::string(type);
                }
            }
            if (!entity.type.empty() || keepOthers) {
                result.push_back(std::move(entity));
            }
        }
        return result;
    }

    // Position of a keyword outside string literals and comments.
    size_t findKeyword(std::string_view keyword, size_t from) const {
        bool inString = false;
        for (size_t i = from; i < text_.size(); ++i) {
            const char c = text_[i];
            if (inString) {
                if (c == '\'') {
                    if (i + 1 < text_.size() && text_[i + 1] == '\'') {
                        ++i;
                    } else {
                        inString = false;
                    }
                }
            } else if (c == '\'') {
                inString = true;
            } else if (c == '/' && i + 1 < text_.size() && text_[i + 1] == '*') {
                const size_t close = text_.find("*/", i + 2);
                i = close == std::string_view::npos ? text_.size() : close + 1;
            } else if (startsWith(text_, i, keyword)) {
                return i;
            }
        }
        return std::string_view::npos;
    }

    // Reads a string literal at pos (the opening quote); returns its contents as written.
    std::string stringAt(size_t& pos) const {
        const size_t start = ++pos;
        while (pos < text_.size()) {
            if (text_[pos] == '\'') {
                if (pos + 1 < text_.size() && text_[pos + 1] == '\'') {
                    pos += 2;
                    continue;
                }
                break;
            }
            ++pos;
        }
        if (pos >= text_.size()) {
            invalid("a STEP string is not closed");
        }
        return std::string(text_.substr(start, pos++ - start));
    }

private:
    void skipSpace() {
        while (pos_ < text_.size()) {
            if (std::isspace(static_cast<unsigned char>(text_[pos_]))) {
                ++pos_;
            } else if (startsWith(text_, pos_, "/*")) {
                const size_t close = text_.find("*/", pos_ + 2);
                pos_ = close == std::string_view::npos ? text_.size() : close + 2;
            } else {
                break;
            }
        }
    }
    void expect(char c) {
        if (pos_ >= text_.size() || text_[pos_] != c) {
            invalid(current() + " lacks a '" + std::string(1, c) + "'");
        }
        ++pos_;
    }
    // The entity now read, for messages: "entity #12", or "an entity" before its number is read.
    std::string current() const {
        return entity_ == 0 ? std::string("an entity") : "entity " + entityName(entity_);
    }

    long number() {
        const size_t start = pos_;
        long value = 0;
        bool tooLarge = false;
        while (pos_ < text_.size() && std::isdigit(static_cast<unsigned char>(text_[pos_]))) {
            const long digit = text_[pos_] - '0';
            tooLarge = tooLarge || value > (kLargestEntityNumber - digit) / 10;
            value = tooLarge ? value : value * 10 + digit;
            ++pos_;
        }
        if (start == pos_) {
            invalid(current() + " has a '#' without a number");
        }
        if (tooLarge || value == 0) {
            const std::string_view digits = text_.substr(start, std::min<size_t>(pos_ - start, 24));
            invalid((entity_ == 0 ? std::string("an entity is") : current() + " refers to an entity") +
                    " numbered #" + std::string(digits) + (pos_ - start > 24 ? "...," : ",") +
                    " outside 1 to " + std::to_string(kLargestEntityNumber));
        }
        return value;
    }
    void skipStatement() {
        const size_t end = findKeyword(";", pos_);
        if (end == std::string_view::npos) {
            invalid("an entity is not closed");
        }
        pos_ = end + 1;
    }
    std::vector<StepValue> list() {
        std::vector<StepValue> items;
        if (depth_ == kDeepestList) {
            invalid(current() + " nests lists deeper than " + std::to_string(kDeepestList) + " levels");
        }
        const DepthGuard guard(depth_);
        expect('(');
        skipSpace();
        if (pos_ < text_.size() && text_[pos_] == ')') {
            ++pos_;
            return items;
        }
        while (true) {
            skipSpace();
            items.push_back(value());
            skipSpace();
            if (pos_ < text_.size() && text_[pos_] == ',') {
                ++pos_;
                continue;
            }
            expect(')');
            return items;
        }
    }
    StepValue value() {
        StepValue v;
        if (pos_ >= text_.size()) {
            invalid("the STEP text ends inside an entity");
        }
        const char c = text_[pos_];
        if (c == '\'') {
            v.kind = StepValue::Kind::String;
            v.text = stringAt(pos_);
        } else if (c == '#') {
            ++pos_;
            v.kind = StepValue::Kind::Reference;
            v.reference = number();
        } else if (c == '(') {
            v.kind = StepValue::Kind::List;
            v.items = list();
        } else {
            const size_t start = pos_;
            while (pos_ < text_.size() && text_[pos_] != ',' && text_[pos_] != ')' && text_[pos_] != '(') {
                ++pos_;
            }
            v.text = std::string(text_.substr(start, pos_ - start));
            if (pos_ < text_.size() && text_[pos_] == '(') {
                v.items = list(); // a typed value such as LENGTH_MEASURE(1.)
            }
        }
        return v;
    }

    struct DepthGuard {
        explicit DepthGuard(int& depth) : depth_(depth) { ++depth_; }
        ~DepthGuard() { --depth_; }
        DepthGuard(const DepthGuard&) = delete;
        DepthGuard& operator=(const DepthGuard&) = delete;
        int& depth_;
    };

    std::string_view text_;
    size_t pos_ = 0;
    long entity_ = 0; // the number of the entity now read
    int depth_ = 0;   // lists open
};

// The entities by number; of two with one number, the first.
class EntityIndex {
public:
    explicit EntityIndex(const std::vector<StepEntity>& entities) {
        byId_.reserve(entities.size());
        for (const StepEntity& entity : entities) {
            byId_.emplace(entity.id, &entity);
        }
    }
    const StepEntity* find(long id) const {
        const auto found = byId_.find(id);
        return found == byId_.end() ? nullptr : found->second;
    }

private:
    std::unordered_map<long, const StepEntity*> byId_;
};

bool refersTo(const StepEntity& entity, long id) {
    return std::any_of(entity.arguments.begin(), entity.arguments.end(), [&](const StepValue& v) {
        return v.kind == StepValue::Kind::Reference && v.reference == id;
    });
}

// The entities of a product and its definitions.
bool isProductEntity(std::string_view type) {
    return type.substr(0, 7) == "PRODUCT";
}

bool namedAs(const StepEntity& entity, std::string_view type, std::string_view name) {
    return entity.type == type && !entity.arguments.empty() &&
           entity.arguments[0].kind == StepValue::Kind::String &&
           decodeStepString(entity.arguments[0].text) == name;
}

} // namespace

std::string encodeStepString(std::string_view utf8, bool inHeader) {
    std::string out;
    out.reserve(utf8.size() + 16);
    std::string wide; // characters of one \X2\ run
    const auto flush = [&] {
        if (!wide.empty()) {
            out += "\\X2\\" + wide + "\\X0\\";
            wide.clear();
        }
    };
    size_t i = 0;
    while (i < utf8.size()) {
        const char32_t code = nextCodePoint(utf8, i);
        const bool printable = code >= 0x20 && code <= 0x7E;
        if (printable && !(inHeader && code == U'\'')) {
            flush();
            out += static_cast<char>(code);
            if (code == U'\'' || code == U'\\') {
                out += static_cast<char>(code);
            }
        } else if (code < 0x10000) {
            wide += hex(code, 4);
        } else {
            flush();
            out += "\\X4\\" + hex(code, 8) + "\\X0\\";
        }
    }
    flush();
    return out;
}

std::string decodeStepString(std::string_view contents) {
    std::string out;
    out.reserve(contents.size());
    size_t i = 0;
    while (i < contents.size()) {
        const char c = contents[i];
        if (c == '\r' || c == '\n') {
            ++i;
        } else if (c == '\'') {
            if (i + 1 >= contents.size() || contents[i + 1] != '\'') {
                invalid("a STEP string holds a single apostrophe");
            }
            out += '\'';
            i += 2;
        } else if (c != '\\') {
            out += c;
            ++i;
        } else if (startsWith(contents, i, "\\\\")) {
            out += '\\';
            i += 2;
        } else if (startsWith(contents, i, "\\X2\\") || startsWith(contents, i, "\\X4\\")) {
            const int digits = contents[i + 2] == '2' ? 4 : 8;
            i += 4;
            while (!startsWith(contents, i, "\\X0\\")) {
                char32_t code = readHex(contents, i, digits);
                if (digits == 4 && code >= 0xD800 && code <= 0xDBFF) {
                    const char32_t low = startsWith(contents, i, "\\X0\\") ? 0 : readHex(contents, i, 4);
                    if (low < 0xDC00 || low > 0xDFFF) {
                        invalid("a STEP string holds a broken surrogate pair");
                    }
                    code = 0x10000 + ((code - 0xD800) << 10) + (low - 0xDC00);
                }
                if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
                    invalid("a STEP string holds \\X" + std::to_string(digits / 2) + "\\" +
                            hex(code, digits) + ", which is no character");
                }
                appendUtf8(out, code);
            }
            i += 4;
        } else if (startsWith(contents, i, "\\X\\")) {
            i += 3;
            appendUtf8(out, readHex(contents, i, 2));
        } else if (startsWith(contents, i, "\\S\\") && i + 3 < contents.size()) {
            appendUtf8(out, static_cast<unsigned char>(contents[i + 3]) + 128u);
            i += 4;
        } else if (i + 2 < contents.size() && contents[i + 1] == 'P' && contents[i + 2] != '\\' &&
                   startsWith(contents, i + 3, "\\")) {
            i += 4; // a code page switch: the product writes none, and ASCII reads the same
        } else {
            invalid("a STEP string holds an unknown escape");
        }
    }
    // Characters written as they stand must be UTF-8 too.
    for (size_t k = 0; k < out.size();) {
        nextCodePoint(out, k);
    }
    return out;
}

int countProducts(std::string_view stepText) {
    const auto entities = DataReader(stepText).entities(isProductEntity);
    return static_cast<int>(std::count_if(entities.begin(), entities.end(),
                                          [](const StepEntity& e) { return e.type == "PRODUCT"; }));
}

std::string addPropertySet(const std::string& stepText, std::string_view productName,
                           std::string_view setName, const CustomProperties& properties) {
    DataReader reader(stepText);
    const auto entities = reader.entities(isProductEntity);
    long product = 0;
    long highest = 0;
    for (const StepEntity& entity : entities) {
        highest = std::max(highest, entity.id);
        if (product == 0 && namedAs(entity, "PRODUCT", productName)) {
            product = entity.id;
        }
    }
    long formation = 0;
    for (const StepEntity& entity : entities) {
        if (formation == 0 && entity.type.rfind("PRODUCT_DEFINITION_FORMATION", 0) == 0 &&
            refersTo(entity, product)) {
            formation = entity.id;
        }
    }
    long definition = 0;
    for (const StepEntity& entity : entities) {
        if (definition == 0 && entity.type == "PRODUCT_DEFINITION" && refersTo(entity, formation)) {
            definition = entity.id;
        }
    }
    if (product == 0 || formation == 0 || definition == 0) {
        throw ZelmError(ErrorKind::InvalidValue,
                        "the STEP text has no product definition for \"" + std::string(productName) + "\"");
    }

    const std::string set = encodeStepString(setName);
    std::string added;
    long next = highest + 1;
    std::string items;
    for (const auto& [name, value] : properties) {
        added += entityName(next) + "=DESCRIPTIVE_REPRESENTATION_ITEM('" + encodeStepString(name) + "','" +
                 encodeStepString(value) + "');\n";
        items += items.empty() ? "#" : ",#";
        items += std::to_string(next++);
    }
    const long context = next++;
    const long representation = next++;
    const long propertyDefinition = next++;
    const long link = next++;
    added += entityName(context) + "=REPRESENTATION_CONTEXT('" + set + "','user defined attributes');\n";
    added += entityName(representation) + "=REPRESENTATION('" + set + "',(" + items + "),#" +
             std::to_string(context) + ");\n";
    added += entityName(propertyDefinition) + "=PROPERTY_DEFINITION('" + set +
             "','user defined attributes',#" + std::to_string(definition) + ");\n";
    added += entityName(link) + "=PROPERTY_DEFINITION_REPRESENTATION(#" + std::to_string(propertyDefinition) +
             ",#" + std::to_string(representation) + ");\n";

    const size_t data = reader.findKeyword("DATA;", 0);
    const size_t end = reader.findKeyword("ENDSEC;", data);
    std::string result = stepText;
    result.insert(end, added);
    return result;
}

CustomProperties readPropertySet(std::string_view stepText, std::string_view setName) {
    CustomProperties result;
    // Only the entities of property sets are kept: a part's geometry is skipped over.
    const auto entities = DataReader(stepText).entities(
        [](std::string_view type) {
            return type == "PROPERTY_DEFINITION_REPRESENTATION" || type == "PROPERTY_DEFINITION" ||
                   type == "REPRESENTATION" || type == "DESCRIPTIVE_REPRESENTATION_ITEM";
        },
        false);
    const EntityIndex index(entities);
    for (const StepEntity& link : entities) {
        if (link.type != "PROPERTY_DEFINITION_REPRESENTATION" || link.arguments.size() < 2) {
            continue;
        }
        const StepEntity* definition = index.find(link.arguments[0].reference);
        const StepEntity* representation = index.find(link.arguments[1].reference);
        if (definition == nullptr || representation == nullptr ||
            !namedAs(*definition, "PROPERTY_DEFINITION", setName) || representation->arguments.size() < 2) {
            continue;
        }
        for (const StepValue& item : representation->arguments[1].items) {
            const StepEntity* entity = index.find(item.reference);
            if (entity != nullptr && entity->type == "DESCRIPTIVE_REPRESENTATION_ITEM" &&
                entity->arguments.size() == 2 && entity->arguments[1].kind == StepValue::Kind::String) {
                result.emplace_back(decodeStepString(entity->arguments[0].text),
                                    decodeStepString(entity->arguments[1].text));
            }
        }
    }
    return result;
}

std::string replaceNames(const std::string& stepText, const std::map<std::string, std::string>& names,
                         std::string_view fileName) {
    DataReader reader(stepText);
    std::string out;
    out.reserve(stepText.size());
    const size_t fileNameAt = reader.findKeyword("FILE_NAME", 0);
    bool fileNameDone = fileNameAt == std::string::npos;
    size_t i = 0;
    while (i < stepText.size()) {
        if (stepText[i] != '\'') {
            out += stepText[i++];
            continue;
        }
        size_t pos = i;
        const std::string contents = reader.stringAt(pos);
        if (!fileNameDone && i > fileNameAt) {
            appendQuoted(out, encodeStepString(fileName, true));
            fileNameDone = true;
        } else if (const auto found = names.find(contents); found != names.end()) {
            appendQuoted(out, encodeStepString(found->second));
        } else {
            out.append(stepText, i, pos - i);
        }
        i = pos;
    }
    return out;
}

} // namespace zelm
