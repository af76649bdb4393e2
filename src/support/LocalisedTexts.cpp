// Reading the resource file and distributing the module-level texts.
#include "support/LocalisedTexts.h"

#include "support/DecimalCharacter.h"
#include "support/PlainNumber.h"
#include "support/ZelmError.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace zelm {

namespace {

[[noreturn]] void fail(const std::filesystem::path& file, const std::string& why) {
    throw ZelmError(ErrorKind::Resource, "text resource " + file.filename().string() + ": " + why);
}

// Length of the UTF-8 sequence that starts with this byte; 0 for a byte that cannot start one.
size_t sequenceLength(unsigned char lead) {
    if (lead < 0x80) {
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        return 2;
    }
    if (lead >= 0xE0 && lead <= 0xEF) {
        return 3;
    }
    if (lead >= 0xF0 && lead <= 0xF4) {
        return 4;
    }
    return 0;
}

bool isValidUtf8(std::string_view text) {
    size_t position = 0;
    while (position < text.size()) {
        const size_t length = sequenceLength(static_cast<unsigned char>(text[position]));
        if (length == 0 || position + length > text.size()) {
            return false;
        }
        for (size_t i = 1; i < length; ++i) {
            if ((static_cast<unsigned char>(text[position + i]) & 0xC0) != 0x80) {
                return false;
            }
        }
        position += length;
    }
    return true;
}

// The first `count` characters (code points) of valid UTF-8 text.
std::string firstCharacters(std::string_view text, size_t count) {
    size_t position = 0;
    for (size_t characters = 0; characters < count && position < text.size(); ++characters) {
        position += sequenceLength(static_cast<unsigned char>(text[position]));
    }
    return std::string(text.substr(0, position));
}

std::string unescape(std::string_view text, const std::filesystem::path& file, int lineNumber) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        if (i + 1 >= text.size()) {
            fail(file, "line " + std::to_string(lineNumber) + " ends with a lone backslash");
        }
        switch (text[++i]) {
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            fail(file, "line " + std::to_string(lineNumber) + " has an unknown escape");
        }
    }
    return out;
}

} // namespace

const std::string& LocalisedTexts::text(int16_t id) const {
    static const std::string empty;
    if (id < kFirstTextId || id > kLastTextId) {
        return empty;
    }
    return texts_[static_cast<size_t>(id)];
}

void LocalisedTexts::setText(int16_t id, std::string text) {
    if (id < kFirstTextId || id > kLastTextId) {
        throw ZelmError(ErrorKind::IndexOutOfRange, "text ID outside 1 to " + std::to_string(kLastTextId));
    }
    texts_[static_cast<size_t>(id)] = std::move(text);
}

LocalisedTexts readResourceFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        fail(file, "cannot be opened");
    }
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) {
        fail(file, "cannot be read");
    }
    std::string all = content.str();
    if (all.rfind("\xEF\xBB\xBF", 0) == 0) {
        all.erase(0, 3);
    }
    if (!isValidUtf8(all)) {
        fail(file, "is not UTF-8 text");
    }
    LocalisedTexts texts;
    std::array<bool, kLastTextId + 1> seen{};
    std::string_view rest(all);
    int lineNumber = 0;
    while (!rest.empty()) {
        const auto end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        if (line.empty() || line.front() == '#') {
            continue;
        }
        const auto tab = line.find('\t');
        int id = 0;
        const std::string_view idText = line.substr(0, tab);
        const auto parsed = std::from_chars(idText.data(), idText.data() + idText.size(), id);
        if (tab == std::string_view::npos || parsed.ec != std::errc() ||
            parsed.ptr != idText.data() + idText.size() || id < kFirstTextId || id > kLastTextId) {
            fail(file, "line " + std::to_string(lineNumber) + " is not \"ID<TAB>text\" with an ID 1 to " +
                           std::to_string(kLastTextId));
        }
        if (seen[static_cast<size_t>(id)]) {
            fail(file, "text " + std::to_string(id) + " appears twice");
        }
        seen[static_cast<size_t>(id)] = true;
        texts.setText(static_cast<int16_t>(id),
                      firstCharacters(unescape(line.substr(tab + 1), file, lineNumber), kMaxTextLength));
    }
    return texts;
}

std::filesystem::path resourceFilePath(std::string_view resourceFolder) {
    return std::filesystem::path(std::string(resourceFolder) + "/" + std::string(kResourceFileName));
}

bool loadLocalisedTexts(ModuleTexts& module, double currentFontSize, const LocaleSource& locale,
                        const SettingsReader& settings) {
    const std::string folder = settings.readProductSetting("ResourcePath");
    if (folder.empty()) {
        return false;
    }
    LocalisedTexts texts;
    try {
        texts = readResourceFile(resourceFilePath(folder));
    } catch (const ZelmError&) {
        return false;
    }
    module.texts = texts;
    module.fontName = texts.text(1);
    // As read; replaced by its checked form below, or left as read when that fails.
    module.fontSize = texts.text(2);
    module.messageTitle = texts.text(3);
    module.helpCaption = texts.text(9);
    module.modulusUnitText = texts.text(96);
    module.materialFrameCaption = texts.text(102);
    module.materialDialogCaption = texts.text(103);
    module.elasticityLabel = texts.text(104);
    module.specificMassLabel = texts.text(105);
    module.rigidityLabel = texts.text(106);
    module.densityUnitText = texts.text(108);
    module.okCaption = texts.text(109);
    module.databaseFailureMessage = texts.text(125);
    module.generalErrorMessage = texts.text(129);
    module.updateButtonCaption = texts.text(130);

    // The font size is written with "."; a text that is not a number gives the current size.
    try {
        const std::string cleaned =
            cleanNumberText(formatPlainDouble(currentFontSize, locale.decimalSeparator()),
                            toLocaleDecimal(texts.text(2), locale), "", locale);
        module.fontSize = formatPlainDouble(parseSignedNumber(cleaned, locale), locale.decimalSeparator());
    } catch (const ZelmError&) {
        return false;
    }

    module.materialNames[0] = texts.text(101);
    for (int16_t entry = 1; entry <= 11; ++entry) {
        module.materialNames[static_cast<size_t>(entry)] = texts.text(static_cast<int16_t>(113 + entry));
    }
    return true;
}

} // namespace zelm
