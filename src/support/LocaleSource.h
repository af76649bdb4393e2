// Where the user's number conventions come from: the decimal separator and the negative sign.
#pragma once

#include <string>

namespace zelm {

class LocaleSource {
public:
    virtual ~LocaleSource() = default;
    virtual std::string decimalSeparator() const = 0;
    virtual std::string negativeSign() const = 0;
};

// A locale with fixed items, for tests and for writing the "." form.
class FixedLocaleSource : public LocaleSource {
public:
    explicit FixedLocaleSource(std::string decimalSeparator, std::string negativeSign = "-")
        : decimal_(std::move(decimalSeparator)), negative_(std::move(negativeSign)) {}
    std::string decimalSeparator() const override { return decimal_; }
    std::string negativeSign() const override { return negative_; }

    static const FixedLocaleSource& point();
    static const FixedLocaleSource& comma();

private:
    std::string decimal_;
    std::string negative_;
};

} // namespace zelm
