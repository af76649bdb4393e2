// Input files and standard input.
#include "support/InputText.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>

namespace zelm {

std::string readInputText(const std::string& pathOrDash, const std::string& what) {
    if (pathOrDash == "-") {
        std::ostringstream buffer;
        buffer << std::cin.rdbuf();
        if (std::cin.bad()) {
            throw InputError("standard input: the " + what + " cannot be read");
        }
        return buffer.str();
    }
    std::error_code error;
    if (std::filesystem::is_directory(pathOrDash, error)) {
        throw InputError(pathOrDash + ": is a folder, not a " + what);
    }
    std::ifstream file(pathOrDash, std::ios::binary);
    if (!file) {
        throw InputError(pathOrDash + ": the " + what + " cannot be opened");
    }
    std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad()) {
        throw InputError(pathOrDash + ": the " + what + " cannot be read");
    }
    return text;
}

std::string trimmedBlanks(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    const auto last = text.find_last_not_of(kBlanks);
    return std::string(text.substr(first, last - first + 1));
}

} // namespace zelm
