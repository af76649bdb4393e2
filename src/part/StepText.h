// The text side of the product's STEP files (ISO 10303-21), without the modelling kernel: string
// literals in both directions, the entities of the documents' custom properties, and the names
// the kernel's writer leaves as placeholders.
#pragma once

#include "host/DocumentFiles.h"

#include <map>
#include <string>
#include <string_view>

namespace zelm {

// The contents of a string literal (without its quotes) for UTF-8 text: printable ASCII as it
// stands, "'" doubled (or, in the header, as \X2\0027\X0\, which every reader takes apart alike),
// "\" doubled, every other character as \X2\hhhh\X0\ (UTF-16) or \X4\hhhhhhhh\X0\. Text that is
// not UTF-8 is a ZelmError(InvalidValue).
std::string encodeStepString(std::string_view utf8, bool inHeader = false);
// The UTF-8 text of a string literal's contents (as written between the quotes). Line breaks in
// the literal are not part of the text. A malformed escape is a ZelmError(InvalidValue).
std::string decodeStepString(std::string_view contents);

// The property set entities of a document, added at the end of the DATA section of stepText and
// attached to the product definition of the product named productName (as the text names it).
// Each property is a DESCRIPTIVE_REPRESENTATION_ITEM named after the property, its text the
// value, in a REPRESENTATION named setName. Throws ZelmError when the text has no such product.
std::string addPropertySet(const std::string& stepText, std::string_view productName,
                           std::string_view setName, const CustomProperties& properties);
// The properties of the set setName in stepText, in their order; empty when there is none.
CustomProperties readPropertySet(std::string_view stepText, std::string_view setName);
// The number of PRODUCT entities of stepText.
int countProducts(std::string_view stepText);

// Replaces every string literal that reads exactly as a key of names by the encoded value, and
// the file name of the header (the first value of FILE_NAME) by fileName.
std::string replaceNames(const std::string& stepText, const std::map<std::string, std::string>& names,
                         std::string_view fileName);

} // namespace zelm
