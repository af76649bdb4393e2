// Design files opened and saved from the designer window, the recent ones, the calculation method
// the user chose, and the mnemonics of the window's captions.
#include "designer/DesignFiles.h"

#include "designer/frmShaft.h"
#include "host/DesignText.h"
#include "support/Guarded.h"
#include "support/InputText.h"
#include "support/MessageText.h"
#include "support/OutputFiles.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace zelm {

// Builds the settings key of recent-file slot number, counted from 1; for example 3 gives
// "RecentFiles/File3".
std::string recentFileSetting(int number) {
    return "RecentFiles/File" + std::to_string(number);
}

// Because taken grows with each key placed, a later caption cannot reuse a letter an earlier
// caption got. For example {"Open", "Options"} gives "&Open" (taken becomes "O"), then "O&ptions",
// because O is already taken. taken is a copy, so the caller's string is left as it was.
std::vector<std::string> withMnemonics(const std::vector<std::string>& captions, std::string taken) {
    std::vector<std::string> marked;
    marked.reserve(captions.size());
    for (const std::string& caption : captions) {
        std::string shown;
        bool placed = false;
        for (const char c : caption) {
            // The char goes through unsigned char before toupper and isalnum, since a negative
            // char value is undefined for them. Checking byte < 0x80 means an "&" is never put
            // before a byte of a multi-byte character.
            const auto byte = static_cast<unsigned char>(c);
            const char key = static_cast<char>(std::toupper(byte));
            if (!placed && byte < 0x80 && std::isalnum(byte) != 0 && taken.find(key) == std::string::npos) {
                shown += '&';
                taken += key;
                placed = true;
            }
            shown += c;
            // A literal "&" is doubled so it shows as itself, and being no letter it never gets
            // the mnemonic. For example "A&B" with taken "A" gives "A&&&B": A is skipped, the "&"
            // is doubled, then B is marked.
            if (c == '&') {
                shown += '&';
            }
        }
        marked.push_back(std::move(shown));
    }
    return marked;
}

namespace {

// The recent files with file first (or without it), at most kRecentDesignFiles, remembered; a
// settings file that cannot be written keeps the list for this run only.
void rememberRecentFile(RememberedSettings& settings, const std::vector<std::string>& recent,
                        const std::string& file, bool keep) {
    // With keep, file goes first; without it, file is dropped. The other entries follow in their
    // order, with file skipped so it appears once, up to kRecentDesignFiles in all.
    std::vector<std::string> files;
    if (keep) {
        files.push_back(file);
    }
    for (const std::string& other : recent) {
        if (other != file && files.size() < static_cast<size_t>(kRecentDesignFiles)) {
            files.push_back(other);
        }
    }
    std::vector<std::pair<std::string, std::string>> values;
    // Every slot from 1 to kRecentDesignFiles is written, and slots past the list get an empty
    // text that recentDesignFiles skips, so a shorter list clears old entries.
    for (int number = 1; number <= kRecentDesignFiles; ++number) {
        values.emplace_back(recentFileSetting(number),
                            static_cast<size_t>(number) <= files.size() ? files[number - 1] : std::string());
    }
    // The write runs under guarded with SkipSilently, so a failure here does not stop the open or
    // save that called it.
    guarded(SkipSilently{}, [&] { settings.remember(values); });
}

} // namespace

// Reads the slots in order and drops empty ones and repeats, so the result holds distinct names,
// most recent first, at most kRecentDesignFiles of them.
std::vector<std::string> frmShaft::recentDesignFiles() const {
    std::vector<std::string> files;
    for (int number = 1; number <= kRecentDesignFiles; ++number) {
        std::string file = context_.settings.readProductSetting(recentFileSetting(number));
        if (!file.empty() && std::find(files.begin(), files.end(), file) == files.end()) {
            files.push_back(std::move(file));
        }
    }
    return files;
}

// Does nothing and returns false until the window is loaded. Every refusal (a read error, or a
// design of another material standard) leaves design empty and fills refusal with the reason shown
// to the user.
bool frmShaft::openDesignFile(const std::string& file) {
    if (!loaded_) {
        return false;
    }
    std::string design;
    std::string refusal;
    try {
        RunState read = readDesignTextStrictly(readInputText(file, "design file"), file);
        if (read.standardChoosen != context_.run.standardChoosen) {
            refusal = filledText(text(kFileNamedTextId), {file}) + "\n" +
                      filledText(text(kOtherStandardTextId), {std::to_string(read.standardChoosen),
                                                              std::to_string(context_.run.standardChoosen)});
        } else {
            design = buildParameterText(read, context_.locale);
        }
    } catch (const std::exception& error) {
        refusal = error.what();
    }
    if (design.empty()) {
        // A recent file that has gone leaves the list.
        std::error_code missing;
        // The error_code overload does not throw. When the check itself fails it returns false, so
        // the file is then dropped from the list as if it were gone.
        if (!std::filesystem::exists(file, missing)) {
            rememberRecentFile(context_.remembered, recentDesignFiles(), file, false);
        }
        context_.messages.showMessageWithDetail(kDesignNotOpenedTextId, MessageIcon::Warning, refusal);
        return false;
    }
    // The design is shown first; only then does the file become the current one and move to the
    // top of the recent list.
    showDesign(design);
    designFile_ = file;
    rememberRecentFile(context_.remembered, recentDesignFiles(), file, true);
    return true;
}

bool frmShaft::saveDesignFile(const std::string& file) {
    if (!loaded_ || file.empty()) {
        return false;
    }
    const std::string design = designText();
    try {
        // An empty design text is thrown as an error, so it reaches the same warning as a write
        // that fails.
        if (design.empty()) {
            throw ZelmError(ErrorKind::InvalidValue, "the design cannot be written as a design text");
        }
        writeOutputFile(file, design + "\n");
    } catch (const std::exception& error) {
        context_.messages.showMessageWithDetail(kDesignNotSavedTextId, MessageIcon::Warning,
                                                filledText(text(kFileNamedTextId), {file}) + "\n" +
                                                    error.what());
        return false;
    }
    // The current file, the status text and the recent list change only after the write succeeded.
    designFile_ = file;
    statusText = filledText(text(kDesignSavedTextId), {file});
    rememberRecentFile(context_.remembered, recentDesignFiles(), file, true);
    return true;
}

void frmShaft::chooseElasticLineMethod(ElasticLineMethod method) {
    // Choosing the method already in use, or choosing before the window is loaded, changes nothing
    // and triggers no recalculation.
    if (!loaded_ || method == method_) {
        return;
    }
    method_ = method;
    guarded(SkipSilently{}, [&] { context_.remembered.remember(kMethodSetting, methodName(method)); });
    // The results shown are those of the method chosen.
    if (selectedTab_ == 2) {
        btnCalculate_Click();
    }
}

} // namespace zelm
